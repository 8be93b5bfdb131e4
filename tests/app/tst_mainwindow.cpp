/*
 * Drives one application object and its main window through start-up, geometry saving, messages
 * from other launches, menus, skins, lock release and teardown. main() registers the recording
 * collector before it constructs the application, so the start event is caught, and then runs the
 * tests against that single object. The tests share state and depend on their declaration order,
 * in which Qt Test runs them: the start-up test stores m_window, later ones use it, and the last
 * one destroys it. Messages are sent from a worker thread while the test thread keeps its event
 * loop running to answer them.
 */
#include "app/application/PvMultiApplication.h"
#include "app/controller/PMultiControl.h"
#include "app/frame/PhotoMainWindow.h"
#include "app/frame/PhotoShadowBorder.h"
#include "app/instance/ForwardedRequest.h"
#include "app/plugins/PhotoPluginManager.h"
#include "app/window/PMultiWindow.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/core/PCommand.h"
#include "foundation/services/HelperServices.h"
#include "foundation/services/UsageEventCollector.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/instance/InstanceLock.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/KDcInfoC.h"
#include "platform/window/LocalWindowMessenger.h"
#include "tests/app/support/RecordingCollector.h"
#include "tests/app/support/RunningApplication.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

namespace {
// Upper bound for a wait, in milliseconds. The polling checks end as soon as their condition
// holds, so a passing run does not spend this time.
constexpr int kWaitMs = 10000;

// Keeps its events for the whole run: initTestCase() expects exactly the start event, and
// quittingTearsDownInOrder() looks at the last one.
RecordingCollector g_collector;

bool sendToWindow(quint32 handle, quint32 tag, const QByteArray &bytes, quint8 *reply)
{
    // The handle, tag and bytes are copied into the task, but reply is copied as a pointer, so the
    // answer lands in the caller's variable. Read it only after this function has returned true.
    QFuture<bool> sent = QtConcurrent::run([=] {
        platform::LocalWindowMessenger messenger(kWaitMs);
        return messenger.send(handle, tag, bytes, reply);
    });
    // The window answers from this thread's event loop.
    if (!QTest::qWaitFor([&sent] { return sent.isFinished(); }, kWaitMs))
        return false;
    return sent.result();
}

} // namespace

// The main window and the application object in one process, as the start routine builds them.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUpShowsTheWindowAndTakesUpTheTab();
    void geometryIsSavedOnMoveResizeAndClose();
    void savedMaximisedStateOpensMaximised();
    void forwardedRequestReachesTheWindow();
    void openPathMessageIsAnsweredAndRestores();
    void transferEventCarriesTheCommonFields();
    void forwardedFileWinsOverTheTab();
    void systemMenuFollowsTheWindowState();
    void skinCommandsSwitchAndKeepTheSkin();
    void restartFreesTheInstanceLock();
    void quittingTearsDownInOrder();

private:
    PMultiWindow *m_window = nullptr;
};

void MainWindowTest::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so nothing runs unless the runtime
    // directory is one set up for the tests.
    QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").contains("photo-test"));
    // Fixes the scale so that pixel values such as the minimum height of 400 do not depend on the
    // display.
    setDpiScaleFactorOverride(1.0);
    QCOMPARE(g_collector.events, QStringList { "start 0 0" });
    // The first show of a first run waits for the beginner guide instead of taking up the tab.
    MultiHelper::PhotoLumigridSetting().setValue(QStringLiteral("BeginnerGuideTipShow"), true);
}

void MainWindowTest::startUpShowsTheWindowAndTakesUpTheTab()
{
    // The file argument is empty, so the tab decides what is shown. The window this creates is the
    // one the later tests work on.
    QCOMPARE(application()->startUp({ { "tab", "photo" } }, QString()), 0);
    m_window = application()->multiWindow();
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
    // Used up at the first show: "photo" is the default view.
    QVERIFY(m_window->pendingTab().isEmpty());
    // The message tests address the window by this handle, so zero would leave them without a
    // target.
    QVERIFY(m_window->messageHandle() != 0);
    QVERIFY(m_window->command(30) && m_window->command(30)->isEnabled());
    QCOMPARE(m_window->minimumHeight(), 400);
    // Without a compositor a translucent shadow would be a black box: there is none.
    const auto shadows = m_window->findChildren<PhotoShadowBorder *>();
    // The shadow object exists even though it is hidden, which is why it can still be resized and
    // grabbed below.
    QCOMPARE(shadows.size(), 1);
    QVERIFY(!shadows.first()->isVisible());

    // What it paints: nothing over the frame, the colour just below it, fading outward.
    PhotoShadowBorder *shadow = shadows.first();
    const int width = 48;
    const int offset = 32;
    const QSize host = m_window->size();
    // The shadow reaches 48 pixels past the host on each side, so a host of 1000 by 700 gets a
    // shadow of 1096 by 796.
    shadow->resize(host + QSize(2 * width, 2 * width));
    const QImage painted = shadow->grab().toImage();
    // The host's corner in the shadow's coordinates is (48, 16). The shadow hangs 32 pixels low,
    // which leaves 16 pixels above the host and 80 below it.
    const QPoint hostTopLeft(width, width - offset);
    QCOMPARE(qAlpha(painted.pixel(hostTopLeft + QPoint(host.width() / 2, host.height() / 2))), 0);
    // An alpha of 51 out of 255 is one fifth opacity, expected 5 pixels below the frame.
    QCOMPARE(qAlpha(painted.pixel(hostTopLeft + QPoint(10, host.height() + 5))), 51);
    // This point lies 56 pixels below the frame, within the 80 available, and must already be
    // fainter than 51.
    QVERIFY(qAlpha(painted.pixel(hostTopLeft + QPoint(10, host.height() + offset + 24))) < 51);
    QVERIFY(qAlpha(painted.pixel(0, 0)) < 5);
}

void MainWindowTest::geometryIsSavedOnMoveResizeAndClose()
{
    PSettings *settings = application()->settings();
    // A rectangle that no window in this test takes, so any write to the saved geometry shows up
    // as a difference.
    const QRect marker(11, 22, 633, 444);
    settings->setLastGeometry(marker, true);
    // The test uses a window of its own, so m_window is neither moved nor closed.
    PMultiWindow window(*application()->context());
    window.setGeometry(200, 150, 640, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The move of the first show writes nothing.
    QCOMPARE(settings->lastGeometry(), marker);

    window.move(260, 170);
    // The move and its save can take effect after move() has returned, so the setting is polled.
    QTRY_COMPARE_WITH_TIMEOUT(settings->lastGeometry().topLeft(), QPoint(260, 170), kWaitMs);
    window.resize(700, 500);
    QTRY_COMPARE_WITH_TIMEOUT(settings->lastGeometry().size(), QSize(700, 500), kWaitMs);
    // The restore geometry still has the size of the first show, 640 by 480, although the last
    // geometry already holds 700 by 500.
    QCOMPARE(settings->restoreGeometry().size(), QSize(640, 480));

    // The marker goes back in because the resize has already saved the current geometry. Without
    // it the check after close() would pass even if closing wrote nothing.
    settings->setLastGeometry(marker, true);
    window.close();
    QCOMPARE(settings->lastGeometry(), window.geometry());
    QVERIFY(!settings->isWindowMaximized());
}

void MainWindowTest::savedMaximisedStateOpensMaximised()
{
    PSettings *settings = application()->settings();
    // Saved before the window is built, so that the window finds the state when it opens.
    settings->setWindowMaximized(true, true);
    {
        // The inner block destroys the window before the flag is cleared, so nothing it saves on
        // its way out can undo the reset.
        PMultiWindow window(*application()->context());
        window.initView(nullptr, QString(), QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(window.isMaximized(), kWaitMs);
    }
    settings->setWindowMaximized(false, true);
}

void MainWindowTest::forwardedRequestReachesTheWindow()
{
    QVERIFY(m_window);
    PMultiControl *control = application()->imageControl();
    QVERIFY(control);
    // Empties the source so that the request below is the one that fills it.
    control->setProperty("multiSource", QString());
    // The window starts out maximised so that its return to normal size can be observed.
    m_window->showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isMaximized(), kWaitMs);

    const QString text = ForwardedRequest::buildText(
        { { "src", "photo_rightclick" }, { "tab", "cloud" } }, QString());
    // Starts at a value other than the expected 0, so the comparison proves that an answer was
    // written.
    quint8 reply = 0xff;
    QVERIFY(sendToWindow(m_window->messageHandle(), ForwardedRequest::kTag,
                         ForwardedRequest::encode(text), &reply));
    QCOMPARE(reply, quint8(0));
    // The first source stays, the tab is used up, and the window comes back to normal size.
    QCOMPARE(control->property("multiSource").toString(), QStringLiteral("photo_rightclick"));
    QVERIFY(m_window->pendingTab().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isMaximized(), kWaitMs);

    // A request with no arguments and an empty quoted part is still delivered, and it must not
    // wipe the source set before.
    QVERIFY(sendToWindow(m_window->messageHandle(), ForwardedRequest::kTag,
                         ForwardedRequest::encode(" \"\""), &reply));
    QCOMPARE(control->property("multiSource").toString(), QStringLiteral("photo_rightclick"));
}

void MainWindowTest::openPathMessageIsAnsweredAndRestores()
{
    QVERIFY(m_window);
    // A spy records only what is emitted after it is attached, so both are in place before the
    // message goes out.
    QSignalSpy changed(m_window, &PhotoMainWindow::imageFilePathChanged);
    // The second launches before this one must not have made the browser hear the path twice.
    QSignalSpy tips(m_window->photoView()->middleWidget(), &PvMiddleWidget::showTip);
    m_window->showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isMinimized(), kWaitMs);
    quint8 reply = 0;
    const QString path = QStringLiteral("/pics/a b.jpg");
    QVERIFY(sendToWindow(m_window->messageHandle(), PhotoMainWindow::kOpenPathTag,
                         ForwardedRequest::encode(path), &reply));
    QCOMPARE(reply, PhotoMainWindow::kOpenPathHandled);
    // The signal must come exactly once, and the space in the path must survive the encoding.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), path);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isMinimized(), kWaitMs);
    // The browser opens it as a double click would; a picture that is not there says so.
    QCOMPARE(m_window->photoView()->lastTip(), QStringLiteral("this picture isn't exist"));
    QCOMPARE(tips.count(), 1);
}

void MainWindowTest::transferEventCarriesTheCommonFields()
{
    struct Collector : UsageEventCollector
    {
        void postGeneralEvent(const QString &name, const QMap<QString, QString> &fields) override
        {
            events << qMakePair(name, fields);
        }
        QList<QPair<QString, QMap<QString, QString>>> events;
    } collector;
    // Starts from a copy of the installed services and replaces only the collector, so the others
    // stay as they were.
    HelperServices services = HelperServices::current();
    services.collector = &collector;
    HelperServices::install(services);
    QVERIFY(m_window);
    application()->imageControl()->setProperty("multiSource", "photo_floatToolbar");

    // The call goes by name, so it returns false if the method stops being invokable with these
    // three argument types.
    QVERIFY(QMetaObject::invokeMethod(application(), "onDcTransCollect", Q_ARG(QString, "upload"),
                                      Q_ARG(QString, "photo"), Q_ARG(int, 12)));
    // The collector is a local object that the services point to, so it is taken out before the
    // comparisons, where a failure would leave the function at once.
    services.collector = nullptr;
    HelperServices::install(services);

    QCOMPARE(collector.events.size(), 1);
    QCOMPARE(collector.events.first().first, QStringLiteral("pcview_album_transmission"));
    const QMap<QString, QString> fields = collector.events.first().second;
    QCOMPARE(fields.value("action"), QStringLiteral("upload"));
    QCOMPARE(fields.value("type"), QStringLiteral("photo"));
    // The number is posted as text.
    QCOMPARE(fields.value("amount"), QStringLiteral("12"));
    // The common fields come from the application's main window.
    QCOMPARE(fields.value("src"), QStringLiteral("photo_floatToolbar"));
    QVERIFY(fields.contains("framework"));
}

void MainWindowTest::forwardedFileWinsOverTheTab()
{
    QVERIFY(m_window);
    QTemporaryDir dir;
    const QString file = dir.filePath("a.jpg");
    QFile touch(file);
    QVERIFY(touch.open(QIODevice::WriteOnly));
    touch.close();
    // A tab request would replace the pending tab and use it up; the file keeps it as it is.
    m_window->setPendingTab("kept");
    quint8 reply = 0;
    // The request names both a tab and a file. If the tab were taken up, "kept" would be gone.
    QVERIFY(sendToWindow(
        m_window->messageHandle(), ForwardedRequest::kTag,
        ForwardedRequest::encode(ForwardedRequest::buildText({ { "tab", "cloud" } }, file)),
        &reply));
    QCOMPARE(m_window->pendingTab(), QStringLiteral("kept"));
    // Clears the pending tab so that it does not carry over into later tests.
    m_window->setPendingTab(QString());
}

void MainWindowTest::systemMenuFollowsTheWindowState()
{
    QVERIFY(m_window);
    // Builds a fresh menu on each call and lists the enabled entries in order. The default entry
    // is appended last, so one comparison covers both. An entry that is disabled and one that is
    // absent look the same here.
    const auto enabledItems = [this] {
        QMenu menu;
        m_window->populateSysMenu(&menu);
        QStringList enabled;
        for (QAction *action : menu.actions()) {
            if (!action->isSeparator() && action->isEnabled())
                enabled << action->text();
        }
        if (menu.defaultAction())
            enabled << "default:" + menu.defaultAction()->text();
        return enabled;
    };
    m_window->showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isMaximized(), kWaitMs);
    // A maximised window offers no Move, Size or Maximize; the normal window below has them but no
    // Restore.
    QCOMPARE(enabledItems(), QStringList({ "Restore", "Minimize", "Close", "default:Close" }));
    m_window->showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isMaximized(), kWaitMs);
    QCOMPARE(enabledItems(),
             QStringList({ "Move", "Size", "Minimize", "Maximize", "Close", "default:Close" }));
}

void MainWindowTest::skinCommandsSwitchAndKeepTheSkin()
{
    QVERIFY(m_window);
    PSettings *settings = application()->settings();
    QSignalSpy skinChanged(m_window, &PhotoMainWindow::signals_skinChanged);
    const QString before = settings->skin();
    // A skin the skins folder does not hold is not applied, and the saved skin stays.
    m_window->ChangeSkin(QStringLiteral("no-such-skin"));
    QCOMPARE(skinChanged.count(), 0);
    QCOMPARE(settings->skin(), before);
    // The white-skin command goes back to the default skin.
    m_window->command(47)->onTriggered(false);
    QCOMPARE(skinChanged.count(), 1);
    QCOMPARE(settings->skin(), QString());
}

void MainWindowTest::restartFreesTheInstanceLock()
{
    // While the lock is held, a new process would be a second instance.
    platform::InstanceLock restarted(PvMultiApplication::kInstanceLockName);
    QCOMPARE(restarted.tryAcquire(), platform::InstanceLock::Result::HeldByOther);
    application()->releaseSingleInstance(true);
    QCOMPARE(restarted.tryAcquire(), platform::InstanceLock::Result::Acquired);
    // Given up again at once, since the application could not take the lock back while this object
    // holds it.
    restarted.release();
    // Back to holding it, as the first instance does.
    QVERIFY(!application()->checkRunningInstance({}, QString()));
}

void MainWindowTest::quittingTearsDownInOrder()
{
    const QString lockPath
        = platform::InstanceLock::filePathFor(PvMultiApplication::kInstanceLockName);
    QVERIFY(QFile::exists(lockPath));
    // These guarded pointers turn null when their objects are destroyed, which is how the
    // deletions are observed further down.
    QPointer<PMultiWindow> window = m_window;
    QPointer<PMultiControl> control = application()->imageControl();
    // Runs the quit handler directly, so the test can go on checking the application object
    // afterwards.
    QVERIFY(QMetaObject::invokeMethod(application(), "onAboutToQuit"));
    QVERIFY(!QFile::exists(lockPath));
    QVERIFY(application()->pluginManager()->isStopped());
    QCOMPARE(g_collector.events.last(), QStringLiteral("end 0 10"));
    QVERIFY(!application()->mainWindow());
    // Objects given to deleteLater() wait for an event loop, and the next checks run without one,
    // so the pending deletions are carried out here for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QVERIFY(!control);
    QVERIFY(!application()->controller());
    // The window is gone by now, so the shared pointer must not keep its address.
    m_window = nullptr;
}

int main(int argc, char **argv)
{
    KDcInfoC::setInstance(&g_collector);
    // Declared before the application, which receives it, and therefore destroyed after it.
    FakeWebViewContainerFactory webViews;
    PvMultiApplication app(argc, argv, webViews);
    MainWindowTest test;
    const int result = QTest::qExec(&test, argc, argv);
    // Unregistered before the application is destroyed at the end of main(), so its destructor
    // finds no collector.
    KDcInfoC::setInstance(nullptr);
    return result;
}

#include "tst_mainwindow.moc"
