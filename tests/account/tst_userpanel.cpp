/*
 * Runs the web user panel against fakes: a web view container that records loads, scripts and
 * events, a configuration source that records what was asked, and a settings store. PanelWorld
 * wires them together and stands in for the engine by emitting browserCreated and loadFinished
 * itself. The cases follow the panel through its life: made hidden, configured, shown, loaded,
 * hidden when the pointer or the main window leaves, and deleted when a timer runs out. Pointer
 * position, active window and configuration source are global to the process, so cases that need a
 * panel build a PanelWorld of their own.
 */
#include "account/userpanel/PvUserPanelSettings.h"
#include "account/userpanel/PvWebUserPanel.h"
#include "account/userpanel/PvWebUserPanelServices.h"
#include "account/userpanel/PvWebUserPanelShadowWidget.h"
#include "account/userpanel/UserPanelServices.h"
#include "platform/suite/AugurConfigSource.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/KPrivilegeResource.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QApplication>
#include <QCursor>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

const QString kPagePattern
    = QStringLiteral("https://account.test:8443/addons/photo/mui/%1/index.html");
const QUrl kPanelPage(
    QStringLiteral("https://account.test:8443/addons/photo/mui/html_userpanel/index.html"));

// Sizes are written in unscaled units and pass through dpiScaled, so the expected values follow
// the screen's scale.
QSize scaled(int width, int height)
{
    return QSize(dpiScaled(width), dpiScaled(height));
}

QString photoKey(const QString &key)
{
    return QStringLiteral("6.0/plugins/photo/") + key;
}

// The remote configuration the panel asks for: an answer per resource code.
class CodeAnswers : public AugurConfigSource
{
public:
    // Notes the code before answering, so a case can wait until a request was made even if no
    // answer is set; an unknown code gives a default-made AugurAnswer.
    AugurAnswer answer(const QString &code, const QString &, const QVariantMap &) override
    {
        asked << code;
        return answers.value(code);
    }

    QMap<QString, AugurAnswer> answers;
    QStringList asked;
};

AugurAnswer configs(const QJsonObject &object)
{
    return { AugurOk, { object } };
}

// A main window with the account button's place, the panel's services over fakes, and the
// panels made from them.
struct PanelWorld
{
    // services is built from webViews, page and settings, which are declared before it and so
    // exist by then. The window is declared later, so it is passed through a lambda that takes its
    // address when called.
    PanelWorld()
        : page(pageLogin)
        , settings(
              store, [] { return kPagePattern; }, QStringLiteral("/opt/photo"))
        , services { webViews, page, settings, nullptr, nullptr, [this] { return &window; } }
    {
        // Has to be set before a panel is made, since the panel asks for its configuration without
        // being told to.
        KPrivilegeResource::setSource(&augur);
        // The panel stays while pointed at: the cases that hide it move the pointer away.
        QCursor::setPos(600, 300);
        window.resize(800, 600);
        window.move(0, 0);
        anchor = new QWidget(&window);
        anchor->setGeometry(600, 10, 24, 24);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~PanelWorld()
    {
        // The panel goes first, while the window and the services it uses still exist; delete does
        // nothing if the panel has already deleted itself.
        delete panel;
        KPrivilegeResource::setSource(nullptr);
    }

    PvWebUserPanel *makePanel()
    {
        panel = new PvWebUserPanel(services, anchor);
        return panel;
    }
    FakeWebViewContainer *container() const
    {
        return webViews.containers.isEmpty() ? nullptr : webViews.containers.last().data();
    }
    // The panel shown below the anchor, as the account button places it.
    void show()
    {
        panel->showPanel(anchor);
        // At scale 1 the panel covers x 460 to 829 and y 48 to 453, so the pointer parked at (600,
        // 300) rests on it and the mouse check leaves it shown.
        panel->move(460, 48);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
    }
    // The engine made the browser and loaded the page.
    void loadPage(bool ok = true)
    {
        // The container may not exist yet when the panel is made, so it is awaited; the two
        // signals then follow in order, browser first and page second.
        QTRY_VERIFY(container());
        emit container()->browserCreated();
        emit container()->loadFinished(ok);
    }
    QTimer *destroyTimer() const
    {
        return panel->findChild<QTimer *>(QStringLiteral("userPanelDestroyTimer"));
    }
    QTimer *checkMouseTimer() const
    {
        return panel->findChild<QTimer *>(QStringLiteral("userPanelCheckMouseTimer"));
    }
    QWidget *currentPage() const
    {
        auto *stack = panel->findChild<QStackedLayout *>();
        return stack ? stack->currentWidget() : nullptr;
    }
    PvWebUserPanelShadowWidget *shadow() const
    {
        return anchor->findChild<PvWebUserPanelShadowWidget *>();
    }

    platform::FakeSettingsStore store;
    FakeLoginState pageLogin;
    UserPanelServices page;
    PvUserPanelSettings settings;
    FakeWebViewContainerFactory webViews;
    PvWebUserPanelServices services;
    CodeAnswers augur;
    QWidget window;
    QWidget *anchor = nullptr;
    // Turns null when the panel deletes itself, which the timeout case waits for.
    QPointer<PvWebUserPanel> panel;
};

} // namespace

class TestUserPanel : public QObject
{
    Q_OBJECT

private slots:
    void destroyDelaysDouble();
    void aNewPanelStartsFromTheGrownDelay();
    void showingStopsAndTheTimeoutDeletes();
    void stayingWhilePointedAt_data();
    void stayingWhilePointedAt();
    void hidingWithTheMainWindow_data();
    void hidingWithTheMainWindow();
    void debugStayShownNeverHides();
    void panelUrl_data();
    void panelUrl();
    void thePageLoadsWhenShown();
    void aFailedLoadKeepsLoadingAndReloads();
    void configsWaitForTheBrowser();
    void bannerResizesOnlyWhileHidden();
    void pageSize_data();
    void pageSize();
    void userInfoAndEvents();
};

// Each hide starts the deletion timer with twice the previous delay, from 10 seconds up to a cap
// of 600: 320000 doubled would be 640000, so 600000 is used and then repeated. The case reads the
// interval and does not wait for it.
void TestUserPanel::destroyDelaysDouble()
{
    PanelWorld world;
    world.makePanel();
    const QList<int> expected { 10000, 20000, 40000, 80000, 160000, 320000, 600000, 600000 };
    for (int delay : expected) {
        world.show();
        // Showing has to stop the timer, or the panel could be deleted while in use.
        QVERIFY(!world.destroyTimer()->isActive());
        world.panel->onDelayHide();
        QVERIFY(world.panel->isHidden());
        QVERIFY(world.destroyTimer()->isActive());
        QCOMPARE(world.destroyTimer()->interval(), delay);
    }
}

// The delay outlives the panel: the first hide uses 50, the next panel starts at 100, and 200 is
// then cut to the stored maximum of 150.
void TestUserPanel::aNewPanelStartsFromTheGrownDelay()
{
    PanelWorld world;
    world.store.setValue(platform::SettingsScope::User, photoKey("userpanel_baseDestroyTime"), 50);
    world.store.setValue(platform::SettingsScope::User, photoKey("userpanel_maxDestroyTime"), 150);
    world.makePanel();
    world.show();
    world.panel->onDelayHide();
    QCOMPARE(world.destroyTimer()->interval(), 50);
    delete world.panel;

    world.makePanel();
    world.show();
    world.panel->onDelayHide();
    QCOMPARE(world.destroyTimer()->interval(), 100);
    world.show();
    world.panel->onDelayHide();
    QCOMPARE(world.destroyTimer()->interval(), 150);
}

void TestUserPanel::showingStopsAndTheTimeoutDeletes()
{
    PanelWorld world;
    world.store.setValue(platform::SettingsScope::User, photoKey("userpanel_baseDestroyTime"), 30);
    world.makePanel();
    world.show();
    world.panel->onDelayHide();
    QVERIFY(world.destroyTimer()->isActive());
    world.show();
    QVERIFY(!world.destroyTimer()->isActive());
    world.panel->onDelayHide();
    // Held by a QPointer of its own, because the case goes on to check that the shadow is deleted
    // along with the panel.
    QPointer<PvWebUserPanelShadowWidget> shadow = world.shadow();
    QVERIFY(shadow);
    QTRY_VERIFY(!world.panel);
    QTRY_VERIFY(!shadow);
}

void TestUserPanel::stayingWhilePointedAt_data()
{
    // Where the pointer rests: in the anchor, or beside the panel's corner (0, 0) or (1, 1).
    QTest::addColumn<bool>("inAnchor");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("stays");
    QTest::newRow("anchor") << true << QPoint() << QPoint() << true;
    QTest::newRow("panel") << false << QPoint(0, 0) << QPoint(100, 100) << true;
    // The outline counts as part of the panel: a pointer 3 pixels left of it keeps the panel,
    // while one 13 pixels left, in the blur, lets it hide.
    QTest::newRow("outline left of the panel") << false << QPoint(0, 0) << QPoint(-3, 100) << true;
    QTest::newRow("outline below the panel") << false << QPoint(1, 1) << QPoint(-100, 4) << true;
    QTest::newRow("blur beyond the outline") << false << QPoint(0, 0) << QPoint(-13, 100) << false;
    QTest::newRow("elsewhere in the window") << false << QPoint(0, 0) << QPoint(-300, 100) << false;
}

void TestUserPanel::stayingWhilePointedAt()
{
    QFETCH(bool, inAnchor);
    QFETCH(QPoint, corner);
    QFETCH(QPoint, offset);
    QFETCH(bool, stays);
    PanelWorld world;
    world.makePanel();
    world.show();
    const QRect panel = world.panel->geometry();
    QCursor::setPos(inAnchor ? world.anchor->mapToGlobal(QPoint(5, 5))
                             : (corner.isNull() ? panel.topLeft() : panel.bottomRight()) + offset);
    QTRY_VERIFY(world.shadow() && world.shadow()->isVisible());
    if (stays) {
        // Several checks have run, each starting the next one.
        QTest::qWait(450);
        QVERIFY(world.panel->isVisible());
        QVERIFY(world.checkMouseTimer()->isActive());
        // Moves the pointer 300 pixels left of the panel, so rows that stayed have to hide now
        // too; this shows that the checks are still running.
        QCursor::setPos(panel.topLeft() + QPoint(-300, 100));
    }
    QTRY_VERIFY(world.panel->isHidden());
    QVERIFY(!world.shadow()->isVisible());
    QVERIFY(!world.checkMouseTimer()->isActive());
}

// The step picks what happens to the main window: 0 hides it, 1 deactivates it with no active
// window left, 2 deactivates it while the panel is the active window.
void TestUserPanel::hidingWithTheMainWindow_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("hides");
    QTest::newRow("main window hidden") << 0 << true;
    QTest::newRow("both inactive") << 1 << true;
    QTest::newRow("panel still active") << 2 << false;
}

void TestUserPanel::hidingWithTheMainWindow()
{
    QFETCH(int, step);
    QFETCH(bool, hides);
    PanelWorld world;
    world.makePanel();
    world.show();
    if (step == 0) {
        world.window.hide();
        QTRY_VERIFY(!world.panel->isVisible());
        return;
    }
    // The active window is set before the event goes out, since it is what tells steps 1 and 2
    // apart.
    QApplication::setActiveWindow(step == 2 ? world.panel.data() : nullptr);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&world.window, &deactivate);
    QCoreApplication::processEvents();
    QCOMPARE(world.panel->isHidden(), hides);
}

// Tries three ways to hide in turn: the pointer at x 100 is well left of the panel at 460, then
// the window loses activation, then onDelayHide() is called directly. The setting has to hold
// against each.
void TestUserPanel::debugStayShownNeverHides()
{
    PanelWorld world;
    world.store.setValue(platform::SettingsScope::User, photoKey("debug_stayshowuserpanel"), true);
    world.makePanel();
    QCursor::setPos(100, 300);
    world.show();
    QTest::qWait(350);
    QVERIFY(world.panel->isVisible());
    QApplication::setActiveWindow(nullptr);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&world.window, &deactivate);
    QCoreApplication::processEvents();
    world.panel->onDelayHide();
    QVERIFY(world.panel->isVisible());
}

void TestUserPanel::panelUrl_data()
{
    QTest::addColumn<bool>("webDebug");
    QTest::addColumn<QString>("debugUrl");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("the suite's page") << false << QString() << kPagePattern << kPanelPage;
    // An empty pattern falls back to the page below the install folder, as a file URL.
    QTest::newRow("no pattern: the installed page")
        << false << QString() << QString()
        << QUrl(QStringLiteral("file:///opt/photo/mui/html_userpanel/index.html"));
    QTest::newRow("debug address without web debugging")
        << false << QStringLiteral("http://127.0.0.1:9000/panel.html") << kPagePattern
        << kPanelPage;
    // The debug address needs both the flag and a non-empty address; the rows around this one lack
    // one of the two and get the normal page.
    QTest::newRow("debug address with web debugging")
        << true << QStringLiteral("http://127.0.0.1:9000/panel.html") << kPagePattern
        << QUrl(QStringLiteral("http://127.0.0.1:9000/panel.html"));
    QTest::newRow("web debugging without a debug address")
        << true << QString() << kPagePattern << kPanelPage;
}

void TestUserPanel::panelUrl()
{
    QFETCH(bool, webDebug);
    QFETCH(QString, debugUrl);
    QFETCH(QString, pattern);
    QFETCH(QUrl, url);
    QCOMPARE(
        PvUserPanelSettings::panelUrl(webDebug, debugUrl, pattern, QStringLiteral("/opt/photo")),
        url);
}

void TestUserPanel::thePageLoadsWhenShown()
{
    PanelWorld world;
    world.makePanel();
    QTRY_VERIFY(world.container());
    FakeWebViewContainer *container = world.container();
    QCOMPARE(container->options.trustedOrigin, QUrl(QStringLiteral("https://account.test:8443")));
    QVERIFY(container->options.scriptBridge);
    QCOMPARE(qobject_cast<QLabel *>(world.currentPage())->text(), QStringLiteral("Loading..."));

    // Created while hidden: nothing is loaded until the panel shows.
    emit container->browserCreated();
    QVERIFY(container->loaded.isEmpty());
    world.show();
    QCOMPARE(container->loaded, QList<QUrl> { kPanelPage });
    emit container->loadFinished(true);
    QCOMPARE(world.currentPage(), container->getWebView());

    // A loaded page is not loaded again at the next show.
    world.panel->onDelayHide();
    world.show();
    QCOMPARE(container->loaded.size(), 1);
}

// A failed load does not count as loaded, so the next show asks for the page again; the label
// stays until a load succeeds.
void TestUserPanel::aFailedLoadKeepsLoadingAndReloads()
{
    PanelWorld world;
    world.makePanel();
    world.show();
    world.loadPage(false);
    FakeWebViewContainer *container = world.container();
    QCOMPARE(container->loaded.size(), 1);
    QCOMPARE(qobject_cast<QLabel *>(world.currentPage())->text(), QStringLiteral("Loading..."));

    world.panel->onDelayHide();
    world.show();
    QCOMPARE(container->loaded.size(), 2);
    emit container->loadFinished(true);
    QCOMPARE(world.currentPage(), container->getWebView());
}

void TestUserPanel::configsWaitForTheBrowser()
{
    PanelWorld world;
    world.augur.answers.insert(PvWebUserPanel::kConfigCode,
                               configs({ { QStringLiteral("banner"), QStringLiteral("a") } }));
    world.makePanel();
    QTRY_VERIFY(world.container());
    QTRY_COMPARE(world.augur.asked.size(), 2);
    QCoreApplication::processEvents();
    FakeWebViewContainer *container = world.container();
    // An answer that came before the browser exists is held back, since there is no page to run a
    // script in; browserCreated then releases it.
    QVERIFY(container->scripts.isEmpty());

    world.show();
    emit container->browserCreated();
    const QString script
        = QStringLiteral("window.__AUGUR_CONFIG_%1__=").arg(PvWebUserPanel::kConfigCode);
    const auto written = [&] {
        return std::count_if(container->scripts.cbegin(), container->scripts.cend(),
                             [&](const QString &s) { return s.startsWith(script); });
    };
    QCOMPARE(written(), 1);
    // The space after the colon is that of indented JSON, so this check depends on how the panel
    // formats the text.
    QVERIFY(
        container->scripts.filter(script).first().contains(QStringLiteral("\"banner\": \"a\"")));
    // Written once: the next answers write it again, not the old one.
    emit container->loadFinished(true);
    world.panel->onDelayHide();
    world.show();
    QTRY_COMPARE(written(), 2);
}

void TestUserPanel::bannerResizesOnlyWhileHidden()
{
    PanelWorld world;
    world.makePanel();
    // Waits for the panel's own two requests, so that their answers don't arrive later and change
    // the size in the middle of the case.
    QTRY_COMPARE(world.augur.asked.size(), 2);
    // The banner's code answered nothing while hidden: the panel without banner.
    QTRY_COMPARE(world.panel->size(), scaled(370, 406));

    world.show();
    world.panel->onGetAugurInfo(PvWebUserPanel::kBannerCode, AugurOk,
                                { QJsonObject { { "id", 1 } } });
    QCOMPARE(world.panel->size(), scaled(370, 406));
    world.panel->onDelayHide();
    // The same answer that was ignored while shown now adds 84 units of height, from 406 to 490.
    world.panel->onGetAugurInfo(PvWebUserPanel::kBannerCode, AugurOk,
                                { QJsonObject { { "id", 1 } } });
    QCOMPARE(world.panel->size(), scaled(370, 490));
    // The status outweighs the data: a failed answer counts as no banner although it carries an
    // object.
    world.panel->onGetAugurInfo(PvWebUserPanel::kBannerCode, AugurFailed,
                                { QJsonObject { { "id", 1 } } });
    QCOMPARE(world.panel->size(), scaled(370, 406));
    // Another code's answer leaves the size.
    world.panel->onGetAugurInfo(PvWebUserPanel::kConfigCode, AugurOk,
                                { QJsonObject { { "id", 1 } } });
    QCOMPARE(world.panel->size(), scaled(370, 406));
}

void TestUserPanel::pageSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("size");
    // The frame takes 10 from the width and 10 from the height: 380 by 500 becomes 370 by 490.
    QTest::newRow("the page's size less its frame") << 380 << 500 << scaled(370, 490);
    QTest::newRow("just large enough") << 20 << 20 << scaled(10, 10);
    // A width of 9 is less than the frame's 10, so the panel takes its default size in both
    // directions and does not keep the valid 500.
    QTest::newRow("too narrow") << 9 << 500 << scaled(370, 406);
    QTest::newRow("too low") << 500 << 9 << scaled(370, 406);
}

void TestUserPanel::pageSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSize, size);
    PanelWorld world;
    world.makePanel();
    QTRY_COMPARE(world.panel->size(), scaled(370, 406));
    world.show();
    world.loadPage();
    const auto reply = world.container()->callScript(
        QStringLiteral("photo.userpanel.setWindowSize"),
        QStringLiteral("{\"width\": %1, \"height\": %2}").arg(width).arg(height));
    QVERIFY(reply);
    QCOMPARE(world.panel->size(), size);
}

void TestUserPanel::userInfoAndEvents()
{
    PanelWorld world;
    world.makePanel();
    // Set after the panel was made and still found in the script below, so the name is read when
    // the page's data is written.
    world.page.skinName = [] { return QStringLiteral("graphite"); };
    QTRY_VERIFY(world.container());
    FakeWebViewContainer *container = world.container();
    container->navigateUrl = kPanelPage;
    world.show();
    world.loadPage();
    // Here the JSON is compact, without a space after the colon, unlike the text of
    // __AVATAR_PANEL__.
    QVERIFY(
        container->scripts.contains(QStringLiteral("window.__USER_INFO__={\"logined\":false}")));
    QVERIFY(container->scripts.filter(QStringLiteral("window.__AVATAR_PANEL__="))
                .first()
                .contains(QStringLiteral("\"getCurrentSkinName\": \"graphite\"")));
    // The page reads the account itself too.
    QCOMPARE(container->callScript(QStringLiteral("common.account.getUserInfo"), QString()),
             QJsonObject({ { QStringLiteral("logined"), false } }));

    world.panel->onDelayHide();
    world.show();
    QStringList names;
    for (const auto &event : container->events)
        names << event.first;
    // The first show came before the page had loaded and left no event, so the list starts with
    // hide.
    QCOMPARE(names,
             QStringList({ QStringLiteral("event.accountpanel.hide"),
                           QStringLiteral("event.accountpanel.show") }));
    QCOMPARE(QJsonDocument::fromJson(container->events.last().second.toUtf8()).object(),
             QJsonObject({ { QStringLiteral("callstatus"), QStringLiteral("ok") },
                           { QStringLiteral("source"), QString() } }));
}

QTEST_MAIN(TestUserPanel)
#include "tst_userpanel.moc"
