/*
 * Starts the staged client as a child process and drives PSorrelIpcClient against it through
 * calls, notices, a broken link, a second client and a foreign server on the socket. QtTest runs
 * the test functions in the order of their declaration, and they share the client process, the IPC
 * object and the collected answers. The configuration must be on the disk before the client
 * starts. The last test stops the client for good, so tests that need it have to come before it.
 * Answers arrive through the event loop, hence the waits with a timeout.
 */
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/ipc/PhotoSorrelIpcQuitController.h"
#include "cloud/ipc/SorrelClientProcess.h"
#include "cloud/ipc/SorrelRecords.h"
#include "cloud/sorrel/IPhotoSorrelIpcQuitHost.h"
#include "platform/settings/SettingsStore.h"
#include "platform/sorrel/SorrelSocket.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {

// PHOTO_STAGE_DIR has to be defined as a string literal by the build, since it is joined to the
// text beside it.
const QString kCorebin = QStringLiteral(PHOTO_STAGE_DIR "/corebin");

// Collects answers of both kinds. oks grows with each answer, but results only through onAnswer()
// and responses only through onText(), so the indexes part once both are used: after one call of
// each kind, oks.at(1) belongs to responses.at(0).
class Answers : public QObject
{
    Q_OBJECT

public:
    QList<bool> oks;
    QList<SorrelIpcResult> results;
    QList<KRpcResponse> responses;

    void clear()
    {
        oks.clear();
        results.clear();
        responses.clear();
    }

public slots:
    // Calls name this slot as a string, so renaming it breaks them at run time and not when
    // compiling.
    void onAnswer(bool ok, QString, SorrelIpcResult result)
    {
        oks << ok;
        results << result;
    }
    void onText(bool ok, QString, KRpcResponse response)
    {
        oks << ok;
        responses << response;
    }
};

// Counts the requests to quit instead of ending the test program, and never blocks one.
class QuitHost : public IPhotoSorrelIpcQuitHost
{
public:
    int quits = 0;
    bool isQuitBlocked() override { return false; }
    void releaseSingleInstance(bool) override { }
    void quit() override { ++quits; }
};

void writePrivateFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
}

// Reads the whole log afresh on each call and returns an empty string while there is no file yet,
// so it can be polled from the moment the client is started.
QString clientLog()
{
    QFile log(qEnvironmentVariable("XDG_STATE_HOME")
              + QStringLiteral("/photolumigrid/sorrelclient.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace

// The program's IPC client over the staged library, talking to the staged stand-in client on
// the user's socket.
class SorrelLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clientTakesItsConfigAndItsUrlScheme();
    void callsAreAnsweredByTheClient();
    void clientNoticesReachTheProgram();
    void hostileFrameClosesTheLinkAndFailsPendingCallsOnce();
    void secondClientLeavesAtOnce();
    void onlyTheVerifiedClientIsTalkedTo();

private:
    QString callMethod(const char *method);
    void control(const QByteArray &command);
    void stopClient();

    QProcess m_client;
    std::unique_ptr<PSorrelIpcClient> m_ipc;
    Answers m_answers;
};

void SorrelLinkTest::initTestCase()
{
    platform::SettingsStore::instance().setValue(platform::SettingsScope::User,
                                                 QStringLiteral("6.0/Common/InstallRoot"),
                                                 QStringLiteral(PHOTO_STAGE_DIR));
    // A client that is already running would make the one started below leave at once, and the
    // tests would talk to the wrong process.
    QVERIFY(!isSorrelClientRunning());
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY(QDir().mkpath(config + QStringLiteral("/talmere")));
    writePrivateFile(config + QStringLiteral("/talmere/sorrelclient.json"),
                     R"({"albumService": "https://127.0.0.1:4433", "caFile": "/ca.pem"})");
    // A default of the user's own, there before the client registers its scheme; a later test
    // checks that it is still in place.
    writePrivateFile(config + QStringLiteral("/mimeapps.list"),
                     "[Default Applications]\nimage/png=viewer.desktop\n");
    m_client.start(kCorebin + QStringLiteral("/sorrelclient"), { "--test-control" });
    QVERIFY(m_client.waitForStarted(5000));
    // A started process is not yet a ready one, so the client's own log entry is awaited before
    // the IPC library connects.
    QTRY_VERIFY_WITH_TIMEOUT(clientLog().contains(QStringLiteral("started")), 10000);
    QVERIFY(isSorrelClientRunning());
    m_ipc = std::make_unique<PSorrelIpcClient>(platform::SorrelIpcFunctions::loadFrom(kCorebin));
    QVERIFY(m_ipc->ensureInit());
}

void SorrelLinkTest::cleanupTestCase()
{
    // After a full run the last test has stopped the client already and this does nothing; it
    // matters when only some of the tests are run.
    stopClient();
    m_ipc->freeIpc();
}

void SorrelLinkTest::stopClient()
{
    if (m_client.state() == QProcess::NotRunning)
        return;
    // The client gets five seconds to end by itself before it is killed. The wait after that is
    // for the killed process and returns at once if it has already ended.
    m_client.terminate();
    if (!m_client.waitForFinished(5000))
        m_client.kill();
    m_client.waitForFinished(5000);
}

// Sends a method without arguments and returns the call's identifier; the answer comes later to
// onAnswer() in m_answers.
QString SorrelLinkTest::callMethod(const char *method)
{
    SorrelIpcArg arg;
    arg.method = method;
    return m_ipc->asyncCallEx(QStringLiteral("sorrelIpcCall"), Q_ARG(SorrelIpcArg, arg), &m_answers,
                              QStringLiteral("onAnswer"));
}

void SorrelLinkTest::control(const QByteArray &command)
{
    // Each command gets a connection of its own and ends with a newline. Returning means only that
    // the bytes were written, not that the client has acted, so the tests then wait for a log
    // entry or another effect.
    QLocalSocket socket;
    socket.connectToServer(platform::sorrelsocket::folder() + QStringLiteral("/control.sock"));
    QVERIFY(socket.waitForConnected(5000));
    socket.write(command + '\n');
    QVERIFY(socket.waitForBytesWritten(5000));
    socket.disconnectFromServer();
}

void SorrelLinkTest::clientTakesItsConfigAndItsUrlScheme()
{
    QVERIFY(clientLog().contains(QStringLiteral("album service https://127.0.0.1:4433\n")));
    // The desktop's own tool finds the client for its scheme; the user's other defaults stay.
    QProcess gio;
    gio.start(QStringLiteral("gio"), { QStringLiteral("mime"), "x-scheme-handler/zoasorrel" });
    QVERIFY(gio.waitForFinished(10000));
    // Its first line names the default application last.
    QVERIFY(
        gio.readAllStandardOutput().split('\n').value(0).endsWith(": ovra-sorrelclient.desktop"));
    QFile list(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    // The newlines on both sides make sure that the whole line has survived, not just a part of
    // it.
    QVERIFY(list.readAll().contains("\nimage/png=viewer.desktop\n"));
}

void SorrelLinkTest::callsAreAnsweredByTheClient()
{
    m_answers.clear();
    QVERIFY(!callMethod("getMethodList").isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m_answers.oks.size(), 1, 10000);
    QVERIFY(m_answers.oks.at(0));
    QCOMPARE(m_answers.results.at(0).state, 0);
    QVERIFY(m_answers.results.at(0).resultList.size() > 1);
    // The first entry repeats the call itself, and the size check above asks for at least one more
    // after it.
    QCOMPARE(m_answers.results.at(0).resultList.front(), std::string("getMethodList()"));

    QVERIFY(!m_ipc
                 ->asyncCall(QStringLiteral("getStorageInfo"), { QStringLiteral("user") },
                             &m_answers, QStringLiteral("onText"))
                 .isEmpty());
    // oks was not cleared, so the second answer brings it to 2.
    QTRY_COMPARE_WITH_TIMEOUT(m_answers.oks.size(), 2, 10000);
    QVERIFY(m_answers.oks.at(1));
    QCOMPARE(m_answers.responses.at(0).value(QStringLiteral("ResultCode")), QStringLiteral("0"));
    QVERIFY(clientLog().contains(QStringLiteral("\ngetMethodList\n")));
    QVERIFY(clientLog().contains(QStringLiteral("\ngetStorageInfo\n")));
}

void SorrelLinkTest::clientNoticesReachTheProgram()
{
    // The spy is in place before the events are connected and the login is ordered, so no change
    // of state is missed.
    QSignalSpy logins(m_ipc.get(), &PSorrelIpcClient::sigSorrelLoginStatusChanged);
    m_ipc->connectEvents();
    QuitHost host;
    PhotoSorrelIpcQuitController controller(&host, nullptr);
    controller.setIpcClient(m_ipc.get());
    controller.connectHost();
    control("login");
    QTRY_VERIFY_WITH_TIMEOUT(logins.count() >= 2, 10000);
    // Two actions travel in one notice, and together they must lead to exactly one quit.
    control("actions exitProcess cleanSpace");
    QTRY_COMPARE_WITH_TIMEOUT(host.quits, 1, 10000);
}

void SorrelLinkTest::hostileFrameClosesTheLinkAndFailsPendingCallsOnce()
{
    m_answers.clear();
    // While muted, the client holds calls back, which leaves one pending when the link breaks.
    control("mute");
    QTRY_VERIFY_WITH_TIMEOUT(clientLog().contains(QStringLiteral("holding calls")), 10000);
    QVERIFY(!callMethod("getSorrelVersion").isEmpty());
    // The call must have reached the client before the raw frame is sent, or it might not be
    // pending at that moment.
    QTRY_VERIFY_WITH_TIMEOUT(clientLog().contains(QStringLiteral("held sorrelIpcCall")), 10000);
    control("raw 80000000");
    QTRY_COMPARE_WITH_TIMEOUT(m_answers.oks.size(), 1, 10000);
    QVERIFY(!m_answers.oks.at(0));
    // The held call has already failed. Once the client answers again, the short wait gives a late
    // answer time to show up, and the list must still hold the one failure.
    control("unmute");
    QTRY_VERIFY_WITH_TIMEOUT(clientLog().contains(QStringLiteral("answering")), 10000);
    QTest::qWait(200);
    QCOMPARE(m_answers.oks, QList<bool> { false });
    // The link comes back by itself and serves calls again.
    QVERIFY(!callMethod("getSorrelVersion").isEmpty());
    // The longer timeout leaves room for the link to be set up again before the call is answered.
    QTRY_COMPARE_WITH_TIMEOUT(m_answers.oks.size(), 2, 15000);
    QVERIFY(m_answers.oks.at(1));
    QCOMPARE(m_answers.results.at(1).resultMap.at("sorrelVersion"), std::string("1.1.0"));
}

void SorrelLinkTest::secondClientLeavesAtOnce()
{
    QProcess second;
    second.start(kCorebin + QStringLiteral("/sorrelclient"), QStringList());
    QVERIFY(second.waitForFinished(10000));
    // The second client ends normally, without an error code, and the first one must keep running.
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(m_client.state(), QProcess::Running);
}

void SorrelLinkTest::onlyTheVerifiedClientIsTalkedTo()
{
    // The real client has to be gone before another server can take its socket path.
    stopClient();
    QTRY_VERIFY_WITH_TIMEOUT(!isSorrelClientRunning(), 10000);
    QLocalServer impostor;
    // Removes a socket file that may have been left behind, because listen() fails when the path
    // is taken.
    QLocalServer::removeServer(platform::sorrelsocket::path());
    QVERIFY(impostor.listen(platform::sorrelsocket::path()));
    m_answers.clear();
    callMethod("getMethodList");
    QTRY_COMPARE_WITH_TIMEOUT(m_answers.oks.size(), 1, 10000);
    QVERIFY(!m_answers.oks.at(0));
    // The program may have refused before a connection became pending here, and then there is
    // nothing more to check. Otherwise the connection must be closed again without a single byte
    // having been sent.
    QLocalSocket *accepted = impostor.nextPendingConnection();
    if (accepted) {
        QTRY_VERIFY_WITH_TIMEOUT(
            accepted->state() == QLocalSocket::UnconnectedState || !accepted->isValid(), 5000);
        QCOMPARE(accepted->bytesAvailable(), 0);
    }
}

QTEST_MAIN(SorrelLinkTest)
#include "tst_sorrellink.moc"
