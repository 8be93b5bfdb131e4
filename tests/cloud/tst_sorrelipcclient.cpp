/*
 * Tests the client that wraps the Sorrel IPC library, the controller that turns its action events
 * into quitting or restarting, and the check for a running client process. The library is a fake
 * whose counters, recorded calls and event object sit in shared state, which init resets before
 * each test. An action event emitted by the fake reaches the controller through the client, and
 * the controller then drives the host, the window and the restart callback. Those callbacks append
 * to a single string list, so one comparison covers both which steps ran and their order.
 */
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/ipc/PhotoSorrelIpcQuitController.h"
#include "cloud/ipc/SorrelClientProcess.h"
#include "cloud/sorrel/IPhotoSorrelIpcQuitHost.h"
#include "platform/instance/InstanceLock.h"
#include "tests/cloud/support/FakeSorrelLibrary.h"

#include <QFile>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

namespace {

// Writes each release and quit into a list owned by the test. The steps pointer is dereferenced
// unchecked, so it has to be set before the controller can act.
class RecordingHost : public IPhotoSorrelIpcQuitHost
{
public:
    bool blocked = false;
    QStringList *steps = nullptr;

    bool isQuitBlocked() override { return blocked; }
    // The flag is formatted as a number, so a restart is recorded as "release 1" and a plain quit
    // as "release 0".
    void releaseSingleInstance(bool restart) override
    {
        *steps << QStringLiteral("release %1").arg(restart);
    }
    void quit() override { *steps << QStringLiteral("quit"); }
};

} // namespace

class SorrelIpcClientTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void libraryIsInitialisedOnceEvenAfterAFailure();
    void freeOnlyFollowsASuccessfulInit();
    void callsPassThroughUnchanged();
    void loginEventFiresOncePerConnection();
    void actionRequestsQuitOrRestart_data();
    void actionRequestsQuitOrRestart();
    void blockedHostStopsTheWholeSequence();
    void clientRunsWhileItsLockIsHeld();
};

void SorrelIpcClientTest::init()
{
    fakesorrel::reset();
}

void SorrelIpcClientTest::libraryIsInitialisedOnceEvenAfterAFailure()
{
    // Makes the fake's initialisation fail. Several calls that need the library follow, yet the
    // init count ends at 1: the failure is remembered and not retried. Each call reports it
    // through its return value, an empty id or false, and none reaches the library.
    fakesorrel::reset(false);
    PSorrelIpcClient client(fakesorrel::functions());
    SorrelIpcArg arg;
    QVERIFY(client.asyncCallEx("sorrelIpcCall", Q_ARG(SorrelIpcArg, arg), this, "slot").isEmpty());
    QVERIFY(client.asyncCall("getStorageInfo", { "u" }, this, "slot").isEmpty());
    QVERIFY(!client.cancelCall("call-1"));
    client.connectEvents();
    client.freeIpc();
    QCOMPARE(fakesorrel::state().initCalls, 1);
    QVERIFY(fakesorrel::state().calls.isEmpty());
    QCOMPARE(fakesorrel::state().freeCalls, 0);
    QVERIFY(!client.initialised());

    // A default-constructed function table stands for a library that could not be loaded;
    // ensureInit then returns false and there is no event object to connect to.
    PSorrelIpcClient withoutLibrary { platform::SorrelIpcFunctions() };
    QVERIFY(!withoutLibrary.ensureInit());
    QVERIFY(!withoutLibrary.eventObject());
}

void SorrelIpcClientTest::freeOnlyFollowsASuccessfulInit()
{
    PSorrelIpcClient client(fakesorrel::functions());
    // Freeing before any initialisation must neither call the library's free function nor trigger
    // an initialisation, so both counters stay at 0.
    client.freeIpc();
    QCOMPARE(fakesorrel::state().freeCalls, 0);
    QCOMPARE(fakesorrel::state().initCalls, 0);
    QVERIFY(client.ensureInit());
    // The second call answers true from the first success, which is why the init count below is
    // still 1.
    QVERIFY(client.ensureInit());
    client.freeIpc();
    QCOMPARE(fakesorrel::state().initCalls, 1);
    QCOMPARE(fakesorrel::state().freeCalls, 1);
}

void SorrelIpcClientTest::callsPassThroughUnchanged()
{
    PSorrelIpcClient client(fakesorrel::functions());
    SorrelIpcArg arg;
    arg.method = "getMethodList";
    QCOMPARE(client.asyncCallEx("sorrelIpcCall", Q_ARG(SorrelIpcArg, arg), this, "onAnswer"),
             QStringLiteral("call-1"));
    // If nothing was recorded, value(0) yields a default-constructed call, so the comparisons
    // below fail instead of reading out of range.
    const fakesorrel::Call call = fakesorrel::state().calls.value(0);
    QCOMPARE(call.method, QStringLiteral("sorrelIpcCall"));
    QCOMPARE(call.recordType, QStringLiteral("SorrelIpcArg"));
    QCOMPARE(call.arg.method, std::string("getMethodList"));
    QCOMPARE(call.receiver.data(), this);
    QCOMPARE(call.slot, QStringLiteral("onAnswer"));
}

void SorrelIpcClientTest::loginEventFiresOncePerConnection()
{
    PSorrelIpcClient client(fakesorrel::functions());
    QSignalSpy changes(&client, &PSorrelIpcClient::sigSorrelLoginStatusChanged);
    client.connectEvents();
    // Connections add up, as duplicates are not filtered: two connects and one emitted event give
    // two signals. A caller that wants a single notification has to connect once.
    client.connectEvents();
    emit fakesorrel::state().events->LoginStatusChange();
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(0).toBool(), true);
}

void SorrelIpcClientTest::actionRequestsQuitOrRestart_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("steps");
    // The expected order is fixed: the single-instance lock is released first, then the window
    // goes, then a new process is started if wanted, and quit comes last. A replacement started
    // before the release could find the instance still taken.
    const QStringList quit { "release 0", "hidden", "quit" };
    const QStringList restart { "release 1", "hidden", "restart", "quit" };
    QTest::newRow("clean space") << "exitProcess"
                                 << "cleanSpace" << quit;
    QTest::newRow("language") << "restartProcess"
                              << "notifyLanguageSwitch" << restart;
    QTest::newRow("font size") << "restartProcess"
                               << "notifyFontSizeSwitch" << restart;
    // Type and origin count only as a pair. This row and the next combine two known values
    // wrongly, and the one after differs only in letter case; none of them may cause a step.
    QTest::newRow("exit for language") << "exitProcess"
                                       << "notifyLanguageSwitch" << QStringList();
    QTest::newRow("restart for space") << "restartProcess"
                                       << "cleanSpace" << QStringList();
    QTest::newRow("other case") << "ExitProcess"
                                << "cleanSpace" << QStringList();
    QTest::newRow("empty") << QString() << QString() << QStringList();
}

void SorrelIpcClientTest::actionRequestsQuitOrRestart()
{
    QFETCH(QString, type);
    QFETCH(QString, from);
    QFETCH(QStringList, steps);
    QStringList seen;
    RecordingHost host;
    host.steps = &seen;
    QWidget window;
    window.show();
    PSorrelIpcClient client(fakesorrel::functions());
    PhotoSorrelIpcQuitController controller(&host, nullptr);
    controller.setIpcClient(&client);
    // The text is recorded when the controller asks for the window, not when it hides it. That the
    // window really went is checked separately through isVisible.
    controller.setMainWindow([&] {
        seen << QStringLiteral("hidden");
        return &window;
    });
    // Looks at the window at the moment of the restart: if it were still visible, a different text
    // would be recorded and the comparison with the expected steps would fail.
    controller.restartSelf = [&] {
        seen << (window.isVisible() ? QStringLiteral("restart while shown")
                                    : QStringLiteral("restart"));
        return true;
    };
    controller.connectHost();
    QMap<QString, QString> actions;
    // The row with empty strings sends a map without keys, so it covers missing entries and not
    // empty values.
    if (!type.isEmpty())
        actions = { { "type", type }, { "from", from } };
    emit fakesorrel::state().events->signal_notifyActionsMapDefault(actions);
    QCOMPARE(seen, steps);
    // The window must stay visible exactly when no steps are expected, so an ignored action leaves
    // the user interface alone.
    QCOMPARE(window.isVisible(), steps.isEmpty());
}

void SorrelIpcClientTest::blockedHostStopsTheWholeSequence()
{
    QStringList seen;
    RecordingHost host;
    host.steps = &seen;
    host.blocked = true;
    PhotoSorrelIpcQuitController controller(&host, nullptr);
    // The return type is spelled out because a bare nullptr would make the lambda return
    // std::nullptr_t and not a QWidget pointer.
    controller.setMainWindow([&]() -> QWidget * {
        seen << QStringLiteral("hidden");
        return nullptr;
    });
    controller.restartSelf = [&] {
        seen << QStringLiteral("restart");
        return true;
    };
    controller.onActionsMapDefault({ { "type", "restartProcess" }, { "from", "cleanSpace" } });
    // With an unblocked host this pair gives the full restart sequence, so the empty list shows
    // the effect of the blocked flag. Not even the release step may run, or the application would
    // go on without its instance lock.
    controller.onActionsMapDefault(
        { { "type", "restartProcess" }, { "from", "notifyFontSizeSwitch" } });
    QVERIFY(seen.isEmpty());
}

void SorrelIpcClientTest::clientRunsWhileItsLockIsHeld()
{
    const QString name = QStringLiteral("__#_SORREL_MUTEX_KEY_#__");
    QVERIFY(!isSorrelClientRunning());
    {
        platform::InstanceLock lock(name);
        QCOMPARE(lock.tryAcquire(), platform::InstanceLock::Result::Acquired);
        QVERIFY(isSorrelClientRunning());
    }
    QVERIFY(!isSorrelClientRunning());

    // A holder that ended without removing its lock file: the file stays, the lock does not.
    QFile stale(platform::InstanceLock::filePathFor(name));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("999999\nsorrelclient\nhost\n");
    stale.close();
    QVERIFY(!isSorrelClientRunning());
    // Asking whether the client runs must not clean up, so the leftover file is still there
    // afterwards.
    QVERIFY(QFile::exists(stale.fileName()));
}

// A QWidget is created above, which needs a QApplication; the guiless variant would not provide
// one.
QTEST_MAIN(SorrelIpcClientTest)
#include "tst_sorrelipcclient.moc"
