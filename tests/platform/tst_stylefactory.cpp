/*
 * Takes the style factory through registering, creating and unregistering makers by name, and
 * checks which base style KLiteStyle wraps. The factory's registrations outlast a single call, so
 * each test unregisters what it added, before its stack-allocated item goes out of scope.
 */
#include "platform/suite/KLiteStyle.h"
#include "platform/suite/KStyleFactory.h"
#include "platform/suite/KStyleFactoryItem.h"

#include <QCommonStyle>
#include <QTest>
#include <memory>

class TestStyleFactory : public QObject
{
    Q_OBJECT

private slots:
    void registeredMakerCreatesByAnyCase()
    {
        KStyleFactoryItem<KLiteStyle> item(QStringLiteral("LiteTest"));
        QVERIFY(KStyleFactory::registerCommand(&item));
        QVERIFY(KStyleFactory::keys().contains(QStringLiteral("LiteTest")));
        // Lookup ignores case, while keys() gives the name as registered. The caller owns the
        // created style.
        std::unique_ptr<QStyle> made(KStyleFactory::create(QStringLiteral("litetest")));
        auto *lite = qobject_cast<KLiteStyle *>(made.get());
        QVERIFY(lite);
        QCOMPARE(lite->baseStyle()->objectName(), QStringLiteral("fusion"));
        KStyleFactory::unregisterCommand(&item);
        QVERIFY(!KStyleFactory::create(QStringLiteral("LiteTest")));
    }

    void secondMakerOfANameIsRefused()
    {
        KStyleFactoryItem<KLiteStyle> first(QStringLiteral("Twice"));
        // Names differing only in case count as the same name, so this one clashes with "Twice".
        KStyleFactoryItem<KLiteStyle> second(QStringLiteral("TWICE"));
        QVERIFY(KStyleFactory::registerCommand(&first));
        QVERIFY(!KStyleFactory::registerCommand(&second));
        // Removing the refused maker must leave the registered one in place.
        KStyleFactory::unregisterCommand(&second);
        std::unique_ptr<QStyle> made(KStyleFactory::create(QStringLiteral("Twice")));
        QVERIFY(made);
        KStyleFactory::unregisterCommand(&first);
        QVERIFY(!KStyleFactory::keys().contains(QStringLiteral("Twice")));
    }

    void nullAndUnknownAreHarmless()
    {
        QVERIFY(!KStyleFactory::registerCommand(nullptr));
        KStyleFactory::unregisterCommand(nullptr);
        QVERIFY(!KStyleFactory::create(QStringLiteral("NoSuchStyle")));
    }

    void liteStyleKeepsAGivenBase()
    {
        // Without an argument the base is fusion, as the first test shows; a given base must be
        // kept as that very object.
        auto *base = new QCommonStyle;
        KLiteStyle style(base);
        QCOMPARE(style.baseStyle(), base);
    }
};

// Widget styles need a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(TestStyleFactory)
#include "tst_stylefactory.moc"
