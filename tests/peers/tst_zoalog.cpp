/*
 * Checks formatWide, which turns a UTF-16 printf-style format and its arguments into UTF-8 bytes.
 * A variadic helper packs the arguments, so the data function already runs the formatter and the
 * test function only compares the stored bytes. The pointer conversion has a test of its own
 * because its text depends on a run-time address.
 */
#include "WideFormat.h"

#include <QTest>

namespace {
QByteArray expand(const char16_t *format, ...)
{
    va_list args;
    va_start(args, format);
    // Held in a local because va_end must still run after the list has been consumed.
    const QByteArray out = formatWide(format, args);
    va_end(args);
    return out;
}
} // namespace

// The log library's wide writer: UTF-16 format and texts in, UTF-8 line out.
class TestZoaLog : public QObject
{
    Q_OBJECT

private slots:
    void wideConversions_data()
    {
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("text argument") << expand(u"invalid url[url:%s]", u"https://ä.example")
                                       << QByteArray("invalid url[url:https://\xc3\xa4.example]");
        QTest::newRow("numbers") << expand(u"%d %i %lld", -3, 4, 1LL << 40)
                                 << QByteArray("-3 4 1099511627776");
        QTest::newRow("error code") << expand(u"loadWicMeta fail. [0x%08X]", 0x8007000Eu)
                                    << QByteArray("loadWicMeta fail. [0x8007000E]");
        QTest::newRow("width and precision")
            << expand(u"[%5s|%-3d|%.2s]", u"ab", 7, u"xyz") << QByteArray("[   ab|7  |xy]");
        QTest::newRow("percent sign") << expand(u"100%% done") << QByteArray("100% done");
        QTest::newRow("null text")
            << expand(u"%s", static_cast<const char16_t *>(nullptr)) << QByteArray("(null)");
        // The expected literal is split because the hex escape \x9f would otherwise swallow the
        // following "e" as another digit.
        QTest::newRow("non-latin format") << expand(u"Größe %d", 2)
                                          << QByteArray("Gr\xc3\xb6\xc3\x9f"
                                                        "e 2");
        // Output ends at %n: the "a" before it stays, the "b" after it is dropped, and the null
        // argument is not written through.
        QTest::newRow("writing conversion stops") << expand(u"a%nb", nullptr) << QByteArray("a");
        QTest::newRow("dangling percent") << expand(u"end %") << QByteArray("end ");
    }
    void wideConversions()
    {
        QFETCH(QByteArray, actual);
        QFETCH(QByteArray, expected);
        QCOMPARE(actual, expected);
    }

    void pointerAfterPrefix()
    {
        int anchor = 0;
        const QByteArray out = expand(u"hwnd=0x%p", &anchor);
        QVERIFY(out.startsWith("hwnd=0x"));
        // Skips the seven characters of "hwnd=0x"; %p adds its own 0x, so the full text carries
        // the prefix twice.
        QCOMPARE(out.mid(7), QByteArray::number(quintptr(&anchor), 16).prepend("0x"));
    }
};

QTEST_GUILESS_MAIN(TestZoaLog)
#include "tst_zoalog.moc"
