/*
 * Checks the trace provider's initial state and how writeEtwEvent prepares its data items. The
 * caller leaves slot 0 of the array for the provider metadata, and the function fills it before it
 * returns -1 for the disabled provider.
 */
#include "foundation/core/FunctionTraceScope.h"

#include <QTest>
#include <cstring>

class TestEventTrace : public QObject
{
    Q_OBJECT

private slots:
    void providerStartsDisabled()
    {
        const TraceProviderContext &context = traceProviderContext();
        QCOMPARE(context.enabled, 0u);
        QCOMPARE(*context.enableBits, 0u);
        QCOMPARE(context.enableBitCount, quint16(2));
        QCOMPARE(context.enableKeywords[0], kFunctionEnterEvent.keyword);
        QCOMPARE(context.enableKeywords[1], kFunctionLeaveEvent.keyword);
        QCOMPARE(context.enableLevels[0], kFunctionEnterEvent.level);
        QCOMPARE(context.enableLevels[1], kFunctionLeaveEvent.level);
        QCOMPARE(context.registrationHandle, 0u);
    }

    void traceItems()
    {
        // Slot 0 starts with junk so that the checks below can tell whether it was overwritten.
        TraceDataItem items[2] = { { "junk", 4, 7 }, traceSignatureItem(nullptr, 0) };
        // A null signature becomes the text "NULL": four characters plus the terminating zero make
        // 5.
        QCOMPARE(items[1].size, 5u);
        QCOMPARE(static_cast<const char *>(items[1].pointer), "NULL");
        QCOMPARE(writeEtwEvent(traceProviderContext(), kFunctionEnterEvent, nullptr, 2, items), -1);
        QVERIFY(!items[0].pointer);
        QCOMPARE(items[0].size, 0u);
        QCOMPARE(items[0].type, quint8(0));

        const quint8 traits[6] = { 6, 0, 'p', 'h', 'o', 0 };
        // Works on a copy, so the context returned by traceProviderContext keeps its own traits.
        TraceProviderContext withTraits = traceProviderContext();
        withTraits.providerTraits = traits;
        QCOMPARE(writeEtwEvent(withTraits, kFunctionLeaveEvent, nullptr, 2, items), -1);
        QCOMPARE(items[0].pointer, static_cast<const void *>(traits));
        QCOMPARE(items[0].size, 6u);
        QCOMPARE(items[0].type, kTraceItemProviderMetadata);
    }
};

QTEST_GUILESS_MAIN(TestEventTrace)
#include "tst_eventtrace.moc"
