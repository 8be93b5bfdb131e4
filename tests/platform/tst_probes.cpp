/*
 * Pins down what the platform probes answer where these tests run: each Windows predicate is
 * false, and the packaging probe says no and stands by its first answer. The predicates are called
 * while the data table is built, so a failing row names the predicate at fault.
 */
#include "platform/probes/PlatformProbes.h"

#include <QTest>

class TestProbes : public QObject
{
    Q_OBJECT

private slots:
    void windowsPredicatesAnswerFalse_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("version test 5.1") << isWindowsVersionOrGreater(5, 1, 0);
        // Version 0.0 is a floor that any Windows would meet, so false here shows that the
        // platform decides, not the number.
        QTest::newRow("version test 0.0") << isWindowsVersionOrGreater(0, 0, 0);
        QTest::newRow("XP") << isWindowsXP();
        QTest::newRow("Vista or greater") << isWindowsVistaOrGreater();
        QTest::newRow("7 or greater") << isWindows7OrGreater();
        QTest::newRow("7") << isWindows7();
        QTest::newRow("8.x") << isWindows8x();
        QTest::newRow("10 or greater") << isWindows10OrGreater();
        QTest::newRow("11 or later") << isWindows11OrLater();
        QTest::newRow("64-bit Windows") << is64BitWindows();
    }
    void windowsPredicatesAnswerFalse()
    {
        QFETCH(bool, answer);
        QVERIFY(!answer);
    }

    // SNAP is unset before the first call, which settles the answer; setting it afterwards must
    // not turn the answer to true.
    void packagedAnswerIsKeptForTheProcess()
    {
        QVERIFY(!QFile::exists(QStringLiteral("/.flatpak-info")));
        qunsetenv("SNAP");
        QVERIFY(!isPackagedProcess());
        qputenv("SNAP", "/snap/photolumigrid/1");
        QVERIFY(!isPackagedProcess());
        qunsetenv("SNAP");
    }
};

QTEST_GUILESS_MAIN(TestProbes)
#include "tst_probes.moc"
