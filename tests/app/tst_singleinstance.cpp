/*
 * Tests the single-instance behaviour at two levels: with the program itself started as child
 * processes, and with the message receiver and messenger inside this process. A later launch finds
 * the lock taken, looks up the published window handle, sends its arguments to the socket of that
 * handle and exits with code 1. The child processes are judged by exit code, window sockets and
 * log text, the messages by what the handler got and what the sender read back. The receiver works
 * from this thread's event loop, so tests wait with the QTRY macros while a sender needs an
 * answer. The cases share one runtime folder, which cleanup() empties of lock, handle and sockets.
 */
#include "app/application/PvMultiApplication.h"
#include "app/instance/ForwardedRequest.h"
#include "app/instance/PhotoSharedMemory.h"
#include "platform/instance/HandleFile.h"
#include "platform/instance/InstanceLock.h"
#include "platform/instance/RuntimeFolder.h"
#include "platform/window/LocalWindowMessenger.h"
#include "platform/window/WindowMessageFrame.h"
#include "platform/window/WindowMessageReceiver.h"
#include "tests/app/support/ProgramTrace.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>
#include <unistd.h>

namespace {
// An upper limit for every wait, in milliseconds. The waits end as soon as their condition holds,
// so the full twenty seconds pass only when something fails.
constexpr int kProcessWaitMs = 20000;

// What a receiver's handler saw: tag and bytes of the latest message, and a count that reveals a
// second delivery.
struct Received
{
    quint32 tag = 0;
    QByteArray bytes;
    int count = 0;
};

// A program run that always ends: terminated, then killed, when the test leaves it running.
class ProgramRun
{
public:
    explicit ProgramRun(const QStringList &arguments,
                        const QProcessEnvironment &environment
                        = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(PHOTO_PROGRAM));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The constructor does not wait for the program; use started() or finish() before relying
        // on it.
        m_process.start();
    }
    ~ProgramRun()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(kProcessWaitMs)) {
            // Reached when the program ignored the polite request for the whole wait. The wait
            // after it lets QProcess collect the ended child before m_process is destroyed.
            m_process.kill();
            m_process.waitForFinished(kProcessWaitMs);
        }
    }
    QProcess &process() { return m_process; }
    // Waits for the end; true when the program has ended (also when it already had).
    bool finish()
    {
        // The state is asked first because waitForFinished() returns false for a process that has
        // already ended.
        return m_process.state() == QProcess::NotRunning
            || m_process.waitForFinished(kProcessWaitMs);
    }
    bool started() { return m_process.waitForStarted(kProcessWaitMs); }

private:
    QProcess m_process;
};

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void secondLaunchHandsRequestToFirstWindow();
    void runningProgramSwitchesToRequestedTab();
    void requestBeforeWindowIsPublishedIsDropped();
    void staleLockOfDeadProcessIsTakenOver();
    void nothingIsLeftInTheSharedTempFolder();
    void messengerDeliversAndAnswers();
    void peerOfAnotherUserIsRefused();
    void oversizedFrameIsRefused();
    void refusalFloodIsCounted();
    void framesInPiecesDoNotHoldUpOtherSenders();
};

void SingleInstanceTest::initTestCase()
{
    // The cases delete lock, handle and socket files in the runtime folder, so the run stops here
    // unless that folder belongs to the test.
    QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").contains("photo-test"));
    // Information lines make the window's handling visible in the log.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "talmere", "Vedevu");
    settings.setValue("zoalog/level", 3);
}

void SingleInstanceTest::cleanup()
{
    // What a terminated program leaves behind would mislead the next case.
    QFile::remove(platform::InstanceLock::filePathFor(PvMultiApplication::kInstanceLockName));
    QFile::remove(platform::HandleFile::filePathFor(PhotoSharedMemory::kKey));
    QDir runtime(platform::runtimeFolder());
    for (const QString &name :
         runtime.entryList({ QStringLiteral("photolumigrid-window-*") }, QDir::System))
        runtime.remove(name);
}

void SingleInstanceTest::secondLaunchHandsRequestToFirstWindow()
{
    // This process plays the running instance: it holds the lock, publishes a handle and
    // listens on it.
    platform::InstanceLock lock(PvMultiApplication::kInstanceLockName);
    // The lock is held until the end of the test, so the program started below has to act as the
    // second instance.
    QCOMPARE(lock.tryAcquire(), platform::InstanceLock::Result::Acquired);
    const quint32 handle = 0x5eed;
    PhotoSharedMemory segment;
    // Handle and receiver must both be ready before the second launch, which otherwise finds no
    // window to send to.
    QVERIFY(segment.publish(handle));
    Received received;
    platform::WindowMessageReceiver receiver([&received](quint32 tag, const QByteArray &bytes) {
        received.tag = tag;
        received.bytes = bytes;
        ++received.count;
        return quint8(0);
    });
    QVERIFY(receiver.listen(handle));

    ProgramRun second({ "-tab=cloud" });
    // This wait has to come before finish(): it runs the event loop that serves the receiver,
    // while finish() blocks it and the program would wait for its answer in vain.
    QTRY_COMPARE_WITH_TIMEOUT(received.count, 1, kProcessWaitMs);
    QVERIFY(second.finish());
    QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
    // Code 1 with a normal exit is how a launch ends that left its request to the running
    // instance; a crash would show in the exit status.
    QCOMPARE(second.process().exitCode(), 1);
    QCOMPARE(received.tag, ForwardedRequest::kTag);
    // Two bytes for each character and for a closing null: "-tab=cloud" has 10 characters, so (10
    // + 1) * 2 = 22 bytes.
    QCOMPARE(received.bytes.size(), (QStringLiteral("-tab=cloud").size() + 1) * 2);
    QCOMPARE(ForwardedRequest::decode(received.bytes), QStringLiteral("-tab=cloud"));
}

void SingleInstanceTest::runningProgramSwitchesToRequestedTab()
{
    ProgramRun first({});
    QVERIFY(first.started());
    // The second launch has to wait for the window's socket; a request sent earlier is dropped, as
    // requestBeforeWindowIsPublishedIsDropped() shows.
    QTRY_VERIFY_WITH_TIMEOUT(!windowSockets().isEmpty(), kProcessWaitMs);
    ProgramRun second({ "-tab=cloud" });
    QVERIFY(second.finish());
    QCOMPARE(second.process().exitCode(), 1);
    // The second program has ended by now, and the log is where the first one's handling of the
    // request can be seen from outside.
    QTRY_VERIFY_WITH_TIMEOUT(logFileText().contains("tab=cloud"), kProcessWaitMs);
    QCOMPARE(first.process().state(), QProcess::Running);
}

void SingleInstanceTest::requestBeforeWindowIsPublishedIsDropped()
{
    // The first instance has taken the lock but published no window yet.
    platform::InstanceLock lock(PvMultiApplication::kInstanceLockName);
    QCOMPARE(lock.tryAcquire(), platform::InstanceLock::Result::Acquired);
    ProgramRun second({ "-tab=cloud" });
    // Blocking is fine here, because this process runs no receiver that the program could be
    // waiting for.
    QVERIFY(second.finish());
    QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process().exitCode(), 1);
    // The second launch must not open a window of its own just because it could not deliver its
    // request.
    QVERIFY(windowSockets().isEmpty());
}

void SingleInstanceTest::staleLockOfDeadProcessIsTakenOver()
{
    // A lock file left by a process that has ended.
    QProcess dead;
    dead.start("true", QStringList());
    QVERIFY(dead.waitForFinished(kProcessWaitMs));
    const qint64 deadPid = dead.processId() ? dead.processId() : 999999;
    QFile stale(platform::InstanceLock::filePathFor(PvMultiApplication::kInstanceLockName));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    // Three lines: process id, program name and host name. The host is this machine's own, since a
    // process id says something only on the machine that gave it.
    stale.write(QByteArray::number(deadPid) + "\nphotolumigrid\n"
                + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();

    ProgramRun first({});
    QVERIFY(first.started());
    // A window socket proves that the program got past the old lock file and went on to open its
    // window.
    QTRY_VERIFY_WITH_TIMEOUT(!windowSockets().isEmpty(), kProcessWaitMs);
    QCOMPARE(first.process().state(), QProcess::Running);
}

void SingleInstanceTest::nothingIsLeftInTheSharedTempFolder()
{
    // Whatever the program made in the temp folder that every user shares, another user could
    // make first or open.
    QTemporaryDir sharedTemp;
    QVERIFY(sharedTemp.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt takes its temp folder from TMPDIR on Unix. Both programs get the new environment, so
    // whatever either of them puts there lands in this empty folder.
    environment.insert(QStringLiteral("TMPDIR"), sharedTemp.path());
    const auto tempEntries = [&sharedTemp] {
        // Hidden and System make names with a leading dot and sockets count too; a plain listing
        // would leave them out.
        return QDir(sharedTemp.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };

    ProgramRun first({}, environment);
    QVERIFY(first.started());
    QTRY_VERIFY_WITH_TIMEOUT(PhotoSharedMemory().read(), kProcessWaitMs);
    ProgramRun second({ "-tab=cloud" }, environment);
    QVERIFY(second.finish());
    QCOMPARE(second.process().exitCode(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(logFileText().contains("tab=cloud"), kProcessWaitMs);
    // Looked at while the first program is still running, so its own tidying up at exit can't hide
    // a file.
    QCOMPARE(tempEntries(), QStringList());
}

void SingleInstanceTest::messengerDeliversAndAnswers()
{
    Received received;
    platform::WindowMessageReceiver receiver([&received](quint32 tag, const QByteArray &bytes) {
        received.tag = tag;
        received.bytes = bytes;
        ++received.count;
        return quint8(0x2a);
    });
    QVERIFY(receiver.listen(0x77));
    quint8 reply = 0;
    // send() blocks until the answer is there, and the answer comes from this thread's event loop,
    // so the sender needs a thread of its own.
    QFuture<bool> sent = QtConcurrent::run([&reply] {
        platform::LocalWindowMessenger messenger(kProcessWaitMs);
        // The length is given because the data contains null bytes; without it the array would end
        // after the "p".
        return messenger.send(0x77, 0x1000, QByteArray("p\0a\0\0\0", 6), &reply);
    });
    QTRY_VERIFY_WITH_TIMEOUT(sent.isFinished(), kProcessWaitMs);
    QVERIFY(sent.result());
    // The handler's return value travels back to the sender as the one-byte answer.
    QCOMPARE(reply, quint8(0x2a));
    QCOMPARE(received.count, 1);
    QCOMPARE(received.tag, quint32(0x1000));
    QCOMPARE(received.bytes, QByteArray("p\0a\0\0\0", 6));
    // No receiver for another handle: the send fails instead of waiting.
    platform::LocalWindowMessenger messenger(kProcessWaitMs);
    QVERIFY(!messenger.send(0x78, 0x1000, QByteArray(), &reply));
}

void SingleInstanceTest::peerOfAnotherUserIsRefused()
{
    int handled = 0;
    platform::WindowMessageReceiver receiver([&handled](quint32, const QByteArray &) {
        ++handled;
        return quint8(1);
    });
    // The sender below runs under this process's own user, so accepting just the next user id
    // turns it into a stranger without a second account.
    receiver.setAcceptedUid(geteuid() + 1);
    QSignalSpy refused(&receiver, &platform::WindowMessageReceiver::messageRefused);
    QVERIFY(receiver.listen(0x79));
    QFuture<bool> sent = QtConcurrent::run([] {
        platform::LocalWindowMessenger messenger(kProcessWaitMs);
        quint8 reply = 0;
        // The frame is a proper one, so the refusal can be due to the sender's user alone.
        return messenger.send(0x79, ForwardedRequest::kTag, ForwardedRequest::encode("-a=b"),
                              &reply);
    });
    QTRY_VERIFY_WITH_TIMEOUT(sent.isFinished(), kProcessWaitMs);
    QVERIFY(!sent.result());
    QCOMPARE(handled, 0);
    QCOMPARE(refused.count(), 1);
    QVERIFY(refused.first().first().toString().startsWith("peer refused"));
}

void SingleInstanceTest::oversizedFrameIsRefused()
{
    int handled = 0;
    platform::WindowMessageReceiver receiver([&handled](quint32, const QByteArray &) {
        ++handled;
        return quint8(1);
    });
    QSignalSpy refused(&receiver, &platform::WindowMessageReceiver::messageRefused);
    QVERIFY(receiver.listen(0x7a));
    QLocalSocket socket;
    socket.connectToServer(platform::WindowMessageFrame::socketPath(0x7a));
    QVERIFY(socket.waitForConnected(kProcessWaitMs));
    // Only the header: the announced size alone must be enough to refuse the frame.
    QByteArray header = platform::WindowMessageFrame::encode(0x1010, QByteArray());
    // One byte over the limit, the smallest size that has to be refused.
    const quint32 tooLarge = platform::WindowMessageFrame::kMaxPayloadBytes + 1;
    // The size field follows the four-byte tag, so it starts at byte 4, in little-endian order.
    qToLittleEndian<quint32>(tooLarge, header.data() + 4);
    socket.write(header);
    QVERIFY(socket.waitForBytesWritten(kProcessWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, kProcessWaitMs);
    // After a refusal the receiver closes the connection, so the sender is not left waiting for an
    // answer.
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, kProcessWaitMs);
    QCOMPARE(handled, 0);
}

void SingleInstanceTest::refusalFloodIsCounted()
{
    platform::WindowMessageReceiver receiver([](quint32, const QByteArray &) { return quint8(1); });
    QSignalSpy refused(&receiver, &platform::WindowMessageReceiver::messageRefused);
    QVERIFY(receiver.listen(0x7c));
    // Garbage from any process of the machine: each header announces a frame far over the cap.
    constexpr int kGarbageConnections = 20;
    // Keeps all connections open until the test ends. Sockets can't be copied or moved, hence the
    // pointers.
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (int i = 0; i < kGarbageConnections; ++i) {
        peers.push_back(std::make_unique<QLocalSocket>());
        peers.back()->connectToServer(platform::WindowMessageFrame::socketPath(0x7c));
        QVERIFY(peers.back()->waitForConnected(kProcessWaitMs));
        // Eight bytes fill the tag and the size field; the size then reads 0xffffffff, or
        // 4294967295 bytes.
        peers.back()->write(QByteArray(8, '\xff'));
        QVERIFY(peers.back()->waitForBytesWritten(kProcessWaitMs));
    }
    // The first refusal is told at once, the rest as one count when its second is over.
    QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 2, kProcessWaitMs);
    QVERIFY(refused.at(0).at(0).toString().startsWith("frame too large"));
    // Of the 20 refusals one was reported by itself, which leaves 19 for the summary.
    QCOMPARE(refused.at(1).at(0).toString(),
             QStringLiteral("more refused[count:%1]").arg(kGarbageConnections - 1));
}

void SingleInstanceTest::framesInPiecesDoNotHoldUpOtherSenders()
{
    QList<QByteArray> handled;
    platform::WindowMessageReceiver receiver([&handled](quint32, const QByteArray &bytes) {
        handled << bytes;
        // The answer is the running number of the message, so a sender can tell in which place it
        // was handled.
        return quint8(handled.size());
    });
    QVERIFY(receiver.listen(0x7b));
    // A peer that stops after part of its header, the way a hung or slow process would.
    const QByteArray slowFrame = platform::WindowMessageFrame::encode(0x1010, "slow");
    QLocalSocket slow;
    slow.connectToServer(platform::WindowMessageFrame::socketPath(0x7b));
    QVERIFY(slow.waitForConnected(kProcessWaitMs));
    // Five bytes are the whole tag and the first byte of the size, so the receiver can't know the
    // length yet.
    slow.write(slowFrame.left(5));
    QVERIFY(slow.waitForBytesWritten(kProcessWaitMs));
    // Lets the receiver take the connection and the first piece before the quick sender arrives,
    // so the unfinished frame is already pending.
    QCoreApplication::processEvents();

    QFuture<bool> sent = QtConcurrent::run([] {
        platform::LocalWindowMessenger messenger(kProcessWaitMs);
        quint8 reply = 0;
        // An answer of 1 means this message was the first one handled, ahead of the frame that was
        // begun earlier.
        return messenger.send(0x7b, 0x1010, "quick", &reply) && reply == 1;
    });
    QTRY_VERIFY_WITH_TIMEOUT(sent.isFinished(), kProcessWaitMs);
    QVERIFY(sent.result());
    QCOMPARE(handled, QList<QByteArray> { "quick" });
    // An incomplete frame must not be answered.
    QCOMPARE(slow.bytesAvailable(), 0);

    // The rest of the slow frame completes it: read once whole, answered like any other.
    slow.write(slowFrame.mid(5));
    QVERIFY(slow.waitForBytesWritten(kProcessWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 2, kProcessWaitMs);
    QCOMPARE(handled.last(), QByteArray("slow"));
    QTRY_VERIFY_WITH_TIMEOUT(slow.bytesAvailable() == 1, kProcessWaitMs);
    // The second message handled, so its answer byte is 2.
    QCOMPARE(slow.read(1), QByteArray(1, char(2)));
}

QTEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
