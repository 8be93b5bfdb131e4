#include "app/application/PvMultiApplication.h"
#include "platform/instance/InstanceLock.h"
#include "tests/app/support/ProgramTrace.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {
constexpr int kProcessWaitMs = 20000;
} // namespace

// The program as a user starts it: it shows its window and ends cleanly when the session asks.
class EntryPointTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsShowsAndQuitsOnTerminate();
};

void EntryPointTest::initTestCase()
{
    QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").contains("photo-test"));
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "talmere", "Vedevu");
    settings.setValue("zoalog/level", 3);
    // The first show of a first run waits for the beginner guide instead of taking up the tab.
    settings.setValue("6.0/plugins/photo/lumigrid/BeginnerGuideTipShow", true);
}

void EntryPointTest::startsShowsAndQuitsOnTerminate()
{
    for (int run = 0; run < 2; ++run) {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A tab request is taken up when the window is first shown, which the log then tells.
        program.start(QStringLiteral(PHOTO_PROGRAM), { "-tab=photo" });
        QVERIFY(program.waitForStarted(kProcessWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(logFileText().count("tab=photo"), run + 1, kProcessWaitMs);
        QCOMPARE(windowSockets().size(), 1);

        program.terminate();
        QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(kProcessWaitMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The single instance is given up, so the next run (the loop's second) starts afresh.
        QVERIFY(windowSockets().isEmpty());
        QVERIFY(!QFile::exists(
            platform::InstanceLock::filePathFor(PvMultiApplication::kInstanceLockName)));
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "talmere", "Vedevu");
        QVERIFY(settings.value("6.0/plugins/photo/lastGeometry").toRect().isValid());
    }
}

QTEST_GUILESS_MAIN(EntryPointTest)
#include "tst_entrypoint.moc"
