#include "cloud/ipc/SorrelClientProcess.h"
#include "platform/instance/InstanceLock.h"
#include "platform/sorrel/SorrelSocket.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QtTest>
#include <signal.h>

namespace {
constexpr int kProcessWaitMs = 20000;

QString clientLog()
{
    QFile log(qEnvironmentVariable("XDG_STATE_HOME")
              + QStringLiteral("/photolumigrid/sorrelclient.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// The process holding the client's lock, as its lock file names it.
qint64 clientProcessId()
{
    QFile lock(platform::InstanceLock::filePathFor(QStringLiteral("__#_SORREL_MUTEX_KEY_#__")));
    return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
}
} // namespace

// The program started as a user starts it, with the staged suite: it brings the cloud client up
// through the launcher, asks what it offers, and ends when the client asks it to.
class CloudClientRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clientIsStartedAskedAndObeyed();

private:
    QProcess m_program;
    QProcess m_client;
};

void CloudClientRoadTest::initTestCase()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "talmere", "Vedevu");
    settings.setValue("6.0/Common/InstallRoot", QStringLiteral(PHOTO_STAGE_DIR));
    settings.setValue("6.0/plugins/photo/lumigrid/BeginnerGuideTipShow", true);
}

void CloudClientRoadTest::cleanupTestCase()
{
    for (QProcess *process : { &m_program, &m_client }) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->kill();
        process->waitForFinished(kProcessWaitMs);
    }
    if (const qint64 started = clientProcessId())
        kill(pid_t(started), SIGTERM);
}

void CloudClientRoadTest::clientIsStartedAskedAndObeyed()
{
    QVERIFY(!isSorrelClientRunning());
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(QStringLiteral(PHOTO_PROGRAM), { "-tab=photo" });
    QVERIFY(m_program.waitForStarted(kProcessWaitMs));

    // The delayed start finds no client, starts it and asks for its methods a second later;
    // the list lacks the cloud-drive methods, so the version is asked next.
    QTRY_VERIFY_WITH_TIMEOUT(clientLog().contains(QStringLiteral("\ngetMethodList\n")),
                             kProcessWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(clientLog().contains(QStringLiteral("\ngetSorrelVersion\n")),
                             kProcessWaitMs);
    QVERIFY(isSorrelClientRunning());

    // The client the launcher started takes no test commands: it gives way to one that does,
    // which the program's link finds by itself.
    const qint64 started = clientProcessId();
    QVERIFY(started > 0);
    QCOMPARE(kill(pid_t(started), SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!isSorrelClientRunning(), kProcessWaitMs);
    const int connections = clientLog().count(QStringLiteral("\nconnected\n"));
    m_client.start(QStringLiteral(PHOTO_STAGE_DIR "/corebin/sorrelclient"), { "--test-control" });
    QVERIFY(m_client.waitForStarted(kProcessWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(clientLog().count(QStringLiteral("\nconnected\n")) > connections,
                             kProcessWaitMs);

    QLocalSocket control;
    control.connectToServer(platform::sorrelsocket::folder() + QStringLiteral("/control.sock"));
    QVERIFY(control.waitForConnected(kProcessWaitMs));
    control.write("actions exitProcess cleanSpace\n");
    QVERIFY(control.waitForBytesWritten(kProcessWaitMs));
    QVERIFY(m_program.waitForFinished(kProcessWaitMs));
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
    QCOMPARE(m_client.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(CloudClientRoadTest)
#include "tst_cloudclientroad.moc"
