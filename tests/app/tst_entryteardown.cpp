#include "app/application/PvMultiApplication.h"
#include "app/entry/ProgramEntry.h"
#include "cloud/threads/SharedThread.h"
#include "foundation/core/SingleObjMgr.h"
#include "platform/instance/InstanceLock.h"
#include "platform/suite/KDcInfoC.h"
#include "tests/app/support/RecordingCollector.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QThread>
#include <QtTest>

namespace {

// What the world looked like when a registered object was released.
QString stateAtRelease(const QString &name)
{
    QThread *shared = sharedNetworkThread();
    return QStringLiteral("%1 app:%2 thread:%3")
        .arg(name)
        .arg(QCoreApplication::instance() ? "alive" : "gone")
        .arg(shared && shared->isRunning() ? "running" : "stopped");
}
} // namespace

// The entry point run in this process as a second launch: it returns 1 without an event loop
// and still tears everything down in its fixed order.
class EntryTeardownTest : public QObject
{
    Q_OBJECT

private slots:
    void secondLaunchReturnsOneAndTearsDownInOrder();
};

void EntryTeardownTest::secondLaunchReturnsOneAndTearsDownInOrder()
{
    QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").contains("photo-test"));
    platform::InstanceLock runningInstance(PvMultiApplication::kInstanceLockName);
    QCOMPARE(runningInstance.tryAcquire(), platform::InstanceLock::Result::Acquired);

    QStringList releases;
    auto *first = new QObject;
    auto *afterThread = new QObject;
    QObject::connect(first, &QObject::destroyed,
                     [&releases] { releases << stateAtRelease("first"); });
    QObject::connect(afterThread, &QObject::destroyed,
                     [&releases] { releases << stateAtRelease("afterThread"); });
    SingleObjMgr::instance()->addObject("ProbeFirst", first, 1);
    SingleObjMgr::instance()->addObject("ProbeAfterThread", afterThread, 20000);

    RecordingCollector collector;
    KDcInfoC::setInstance(&collector);
    FakeWebViewContainerFactory webViews;
    const int result = runProgramEntry(L"/opt/photolumigrid -tab=cloud", webViews);
    KDcInfoC::setInstance(nullptr);

    QCOMPARE(result, 1);
    QVERIFY(!QCoreApplication::instance());
    // Registry objects by ascending priority while the application object still lives, the
    // shared thread stopped before anything registered after it.
    QCOMPARE(
        releases,
        QStringList({ "first app:alive thread:running", "afterThread app:alive thread:stopped" }));
    QVERIFY(!SingleObjMgr::instance()->getObject("SharedThread"));
    // No event loop ran, so the run never reached its end event.
    QCOMPARE(collector.events, QStringList { "start 0 0" });
}

QTEST_APPLESS_MAIN(EntryTeardownTest)
#include "tst_entryteardown.moc"
