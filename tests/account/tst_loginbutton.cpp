/*
 * Drives a PvLoginButton in a real window over a scripted account service and checks what the
 * widgets show, which usage events were recorded and which launcher arguments were collected. Each
 * test builds its own ButtonWorld, whose constructor returns with the button shown, logged out and
 * its first two look reports counted, so later checks compare with a count taken beforehand. logIn
 * and sdk.setAccount push an account change in from the service's side, while enter and leave
 * imitate the pointer. The panel tests need a window system that exposes windows and lets the
 * cursor be placed.
 */
#include "account/login/PLoginManager.h"
#include "account/login/PhotoLoginStatusMgr.h"
#include "account/userpanel/PvAccountButton.h"
#include "account/userpanel/PvLoginButton.h"
#include "account/userpanel/PvUserPanelSettings.h"
#include "account/userpanel/PvWebUserPanel.h"
#include "account/userpanel/PvWebUserPanelServices.h"
#include "account/userpanel/PvWebUserPanelShadowWidget.h"
#include "account/userpanel/UserPanelServices.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/PvLineLabel.h"
#include "support/ScriptedAccountSdk.h"
#include "support/UsageRoad.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The login in logIn and the logout in logoutRefreshesTheLook both pass this name to setAccount;
// the logout is the same call with an empty IAccount.
const QString kAccount = QStringLiteral("commonweb");
const QString kHeadAccount = QStringLiteral("pcview_basic_headaccount_iconclick");
// The report's content for the kinds the button posts.
const QString kAvatarContent = QStringLiteral("1");
// Paired with the action "show", this and the next value tell which look was reported. The next
// one is also posted with "click".
const QString kLoggedInContent = QStringLiteral("4");
const QString kLoginNowContent = QStringLiteral("6");

// The title bar's account area over a scripted account service, recording its reports and the
// launcher's starts; its panel over a fake web view.
struct ButtonWorld
{
    // The lambda for panelServices may name window although that member is declared later, because
    // it takes the address only when it is called.
    explicit ButtonWorld(bool panelByHover = true)
        : page(pageLogin)
        , panelSettings(
              usage.store, [] { return QString(); }, QStringLiteral("/opt/photo"))
        , login(&sdk, data.path(), [] { return nullptr; })
        , panelServices { webViews, page, panelSettings, &sdk, nullptr, [this] { return &window; } }
    {
        // The hover choice goes into the store before PSettings and the button are built over it,
        // so neither can have read an older value.
        usage.store.setValue(platform::SettingsScope::User,
                             QStringLiteral("6.0/plugins/photo/showUserInfoPanelByHover"),
                             panelByHover);
        settings = std::make_unique<PSettings>(usage.store);
        services = std::make_unique<PvLoginButtonServices>(
            PvLoginButtonServices { login, status, *settings, &sdk, usage.events.get(),
                                    &panelServices, [this](const QStringList &arguments) {
                                        // Keeps the arguments instead of starting anything, and
                                        // answers true so that the button takes the start as done.
                                        launches << arguments;
                                        return true;
                                    } });
        // The service is connected before the button exists, so the button starts from a connected
        // but logged-out state.
        QVERIFY(login.connectAccountSdk());
        window.resize(800, 200);
        button = new PvLoginButton(*services, nullptr, 0, &window);
        button->setGeometry(300, 10, 200, 28);
        window.show();
        // isVisible is true only when the parents are shown too, so the visibility checks in the
        // tests depend on this window being up.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The queued look update, then the one a button without a picture asks for once shown
        // (these tests run without the skin's default picture).
        QTRY_COMPARE(reports("show", kLoginNowContent), 2);
    }

    // Logs "Ann" in as a personal account unless company is set. Callers check the look right
    // after this returns, so the change has to reach the button within setAccount, without a turn
    // of the event loop.
    void logIn(bool company = false)
    {
        const QString avatar = data.filePath(QStringLiteral("avatar.png"));
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // The picture must be on disk before setAccount, since the account carries only its path.
        picture.save(avatar);
        Ledgergate::AccountUserInfo info;
        info.userText = QStringLiteral("Ann");
        info.companyAccount = company;
        info.avatarPath = avatar;
        sdk.setAccount(kAccount, Ledgergate::IAccount(QStringLiteral("ann"), true, info));
    }

    // The account reports with that action and content so far.
    int reports(const QString &action, const QString &content) const
    {
        int count = 0;
        // Each comparison chain gives 0 or 1, so the sum counts the events in which name, action
        // and content all match. An event without one of the fields yields an empty string there
        // and is not counted.
        for (const auto &event : usage.collector.events())
            count += event.name == kHeadAccount && event.fields.value("action") == action
                && event.fields.value("content") == content;
        return count;
    }
    QList<QMap<QString, QString>> events(const QString &name) const
    {
        // The recorded order is kept, so last() on the result is the newest event and first() the
        // oldest.
        QList<QMap<QString, QString>> found;
        for (const auto &event : usage.collector.events())
            if (event.name == name)
                found << event.fields;
        return found;
    }

    // Members are built from here downwards and destroyed in reverse. The settings, services and
    // managers below hold references into this one and into each other, so moving a member above
    // something it uses would hand out an object that is not built yet.
    UsageRoad usage;
    QTemporaryDir data;
    ScriptedAccountSdk sdk;
    FakeLoginState pageLogin;
    UserPanelServices page;
    PvUserPanelSettings panelSettings;
    PLoginManager login;
    PhotoLoginStatusMgr status;
    FakeWebViewContainerFactory webViews;
    PvWebUserPanelServices panelServices;
    std::unique_ptr<PSettings> settings;
    std::unique_ptr<PvLoginButtonServices> services;
    QList<QStringList> launches;
    // Owns the button as its parent. Being declared after services and settings, it is destroyed
    // before them, so the button never outlives what it refers to.
    QWidget window;
    PvLoginButton *button = nullptr;
};

// Moves the real cursor as well as sending the event, so code that asks where the pointer is
// agrees with code that handles Enter. sendEvent delivers at once, which lets a test look at
// panel() on the next line.
void enter(QWidget *widget)
{
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
    QEvent event(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &event);
}

// The cursor goes 300 to the left of the widget's left edge and 300 below its top, well outside
// the widget, before Leave is delivered.
void leave(QWidget *widget)
{
    QCursor::setPos(widget->mapToGlobal(QPoint(-300, 300)));
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// The visible top-level windows besides the test's main window.
QWidgetList otherVisibleWindows(const QWidget *main)
{
    // The panel and its shadow have the avatar as parent but are windows of their own, so they
    // appear in topLevelWidgets. Hidden windows are listed there too, hence the isVisible test.
    QWidgetList found;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != main && window->isVisible())
            found << window;
    return found;
}

} // namespace

class TestLoginButton : public QObject
{
    Q_OBJECT

private slots:
    void loggedOutShowsLoginNow();
    void personalAccountShowsTheAvatar();
    void companyAccountKeepsTheButtons();
    void avatarClickOpensTheUserCentre();
    void loggedOutClicksAskForTheSignIn_data();
    void loggedOutClicksAskForTheSignIn();
    void loginResultBySource_data();
    void loginResultBySource();
    void logoutRefreshesTheLook();
    void pointingDropsThePanel_data();
    void pointingDropsThePanel();
    void signInKeepsThePanelWindowsHidden_data();
    void signInKeepsThePanelWindowsHidden();
    void controlMode_data();
    void controlMode();
};

void TestLoginButton::loggedOutShowsLoginNow()
{
    ButtonWorld world;
    PvAccountButton *loginNow = world.button->loginNowButton();
    QVERIFY(loginNow->isVisible());
    QVERIFY(!world.button->avatarButton()->isVisible());
    QCOMPARE(loginNow->text(), QStringLiteral("Login Now"));
    // Measuring with the button's own font keeps the check independent of which font is installed.
    // At a scale of 1, a text 60 wide must give a button of 76 by 28.
    const int advance = QFontMetrics(loginNow->font()).horizontalAdvance(loginNow->text());
    QCOMPARE(loginNow->size(), QSize(dpiScaled(16) + advance, dpiScaled(28)));
    QCOMPARE(loginNow->font().pixelSize(), dpiScaled(14));

    // The constructor has already caused two such reports, so only the growth counts: from 2 to 3
    // for one call.
    const int shown = world.reports("show", kLoginNowContent);
    world.button->onAccountSdkInited();
    QCOMPARE(world.reports("show", kLoginNowContent), shown + 1);
    QCOMPARE(world.reports("show", kLoggedInContent), 0);
    const auto last = world.events(kHeadAccount).last();
    QCOMPARE(last.value("location"), QStringLiteral("2"));
    QCOMPARE(last.value("state"), QStringLiteral("unlogin"));
}

void TestLoginButton::personalAccountShowsTheAvatar()
{
    ButtonWorld world;
    world.logIn();
    PvAccountButton *avatar = world.button->avatarButton();
    QVERIFY(avatar->isVisible());
    QVERIFY(!world.button->loginNowButton()->isVisible());
    // The user's picture, made round: red in the middle, clear in the corner.
    const QImage shown = avatar->icon().pixmap(48, 48).toImage();
    // In a 48-pixel square the point (1, 1) lies about 32 from the centre at (24, 24), beyond the
    // radius of 24, so a round mask leaves it clear. The source is only 8 pixels wide and must
    // have been enlarged for (24, 24) to hold red.
    QCOMPARE(QColor(shown.pixel(24, 24)).red(), 255);
    QCOMPARE(qAlpha(shown.pixel(1, 1)), 0);

    // With a personal account one call posts two logged-in shows, where the logged-out look posts
    // one, and it must add nothing of the logged-out kind.
    const int loggedIn = world.reports("show", kLoggedInContent);
    const int loginNow = world.reports("show", kLoginNowContent);
    world.button->onAccountSdkInited();
    QCOMPARE(world.reports("show", kLoggedInContent), loggedIn + 2);
    QCOMPARE(world.reports("show", kLoginNowContent), loginNow);
}

void TestLoginButton::companyAccountKeepsTheButtons()
{
    ButtonWorld world;
    // Only the company flag differs from the personal login, so the avatar staying hidden below
    // comes from that flag.
    world.logIn(true);
    QVERIFY(!world.button->loginNowButton()->isVisible());
    // Logged out, the avatar was hidden; a company account's update leaves it so.
    QVERIFY(!world.button->avatarButton()->isVisible());
}

void TestLoginButton::avatarClickOpensTheUserCentre()
{
    ButtonWorld world;
    world.logIn();
    QTest::mouseClick(world.button->avatarButton(), Qt::LeftButton);
    const QStringList userCentre { QStringLiteral("/orrery"),
                                   QStringLiteral("plugin://pageUserCenter?method=redirectUrl") };
    // Comparing the whole list also proves that a single click makes a single start. A logged-in
    // click must not send a sign-in request either.
    QCOMPARE(world.launches, QList<QStringList> { userCentre });
    QVERIFY(world.sdk.requests.isEmpty());
    QCOMPARE(world.reports("click", kAvatarContent), 1);
}

void TestLoginButton::loggedOutClicksAskForTheSignIn_data()
{
    QTest::addColumn<bool>("onAvatar");
    QTest::addColumn<QString>("content");
    QTest::newRow("Login Now") << false << kLoginNowContent;
    QTest::newRow("avatar") << true << kAvatarContent;
}

void TestLoginButton::loggedOutClicksAskForTheSignIn()
{
    QFETCH(bool, onAvatar);
    QFETCH(QString, content);
    ButtonWorld world;
    // The avatar is hidden while logged out, so it is triggered through click() instead of mouse
    // events.
    if (onAvatar)
        world.button->avatarButton()->click();
    else
        QTest::mouseClick(world.button->loginNowButton(), Qt::LeftButton);
    // The same source number is the "this button" row of loginResultBySource, where the login that
    // follows is reported and the source cleared.
    QCOMPARE(world.status.loginSource(), 2);
    QCOMPARE(world.sdk.requests.size(), 1);
    // A missing key reads as false here, so the check accepts a request without the key as well as
    // one that sets it to false.
    QVERIFY(!world.sdk.requests.first().value(QStringLiteral("bSlient")).toBool());
    QVERIFY(world.launches.isEmpty());
    const auto shows = world.events(QStringLiteral("pcview_login_show"));
    QCOMPARE(shows.size(), 1);
    QCOMPARE(shows.first().value("source"), QStringLiteral("show"));
    QCOMPARE(shows.first().value("function"), QStringLiteral("0-0"));
    QCOMPARE(world.reports("click", content), 1);
}

// An empty function means that no result event is expected. In the row for 18, the login posts one
// event with function "0-1" and the source goes back to 0. Source 1 is cleared without an event,
// and 19 is left in place untouched.
void TestLoginButton::loginResultBySource_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("sourceAfter");
    QTest::newRow("this button") << 2 << QStringLiteral("0-0") << 0;
    QTest::newRow("the cloud row") << 18 << QStringLiteral("0-1") << 0;
    QTest::newRow("start-up") << 1 << QString() << 0;
    QTest::newRow("the view's upload") << 19 << QString() << 19;
}

void TestLoginButton::loginResultBySource()
{
    QFETCH(int, source);
    QFETCH(QString, function);
    QFETCH(int, sourceAfter);
    ButtonWorld world;
    // The source has to be set before the account arrives, because the button looks at it while
    // handling the login.
    world.status.setLoginSource(source);
    world.logIn();
    const auto results = world.events(QStringLiteral("pcview_login_result"));
    QCOMPARE(results.size(), function.isEmpty() ? 0 : 1);
    if (!function.isEmpty()) {
        QCOMPARE(results.first().value("action"), QStringLiteral("2"));
        QCOMPARE(results.first().value("function"), function);
    }
    QCOMPARE(world.status.loginSource(), sourceAfter);
}

void TestLoginButton::logoutRefreshesTheLook()
{
    ButtonWorld world;
    world.logIn();
    const int before = world.reports("show", kLoginNowContent);
    // An empty IAccount stands for nobody being logged in. If before is 2, the count must be 3 as
    // soon as this call returns and reach 5 once the event loop has run.
    world.sdk.setAccount(kAccount, Ledgergate::IAccount());
    QVERIFY(world.button->loginNowButton()->isVisible());
    QCOMPARE(world.reports("show", kLoginNowContent), before + 1);
    // Later the look is updated twice more: the refresh, then a full update.
    QTRY_COMPARE(world.reports("show", kLoginNowContent), before + 3);
}

// The hover setting holds back only the panel under the avatar; "Login Now" drops it either way.
void TestLoginButton::pointingDropsThePanel_data()
{
    QTest::addColumn<bool>("byHover");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("shows");
    QTest::newRow("avatar") << true << true << true;
    QTest::newRow("avatar, hover off") << false << true << false;
    QTest::newRow("Login Now") << true << false << true;
    QTest::newRow("Login Now, hover off") << false << false << true;
}

void TestLoginButton::pointingDropsThePanel()
{
    QFETCH(bool, byHover);
    QFETCH(bool, loggedIn);
    QFETCH(bool, shows);
    ButtonWorld world(byHover);
    if (loggedIn)
        world.logIn();
    PvAccountButton *pointed
        = loggedIn ? world.button->avatarButton() : world.button->loginNowButton();
    QVERIFY(pointed->isVisible());
    QVERIFY(!world.button->panel());
    // The look's new layout is in place before the pointer comes.
    QCoreApplication::processEvents();
    enter(pointed);
    PvWebUserPanel *panel = world.button->panel();
    // The panel is made at the first pointing, even when the setting then keeps it hidden, so its
    // existence alone says nothing about its being shown.
    QVERIFY(panel);
    // The avatar is the parent even when "Login Now" was pointed at. Position and visibility
    // therefore cannot be taken from the parent.
    QCOMPARE(panel->parentWidget(), world.button->avatarButton());
    if (!shows) {
        // A panel that stays away cannot be polled for, so the test leaves 400 ms in which a wrong
        // showing would turn up.
        QTest::qWait(400);
        QVERIFY(!panel->isVisible());
        return;
    }
    QTRY_VERIFY(panel->isVisible());
    // Centred under the pointed button, 14 below the avatar or 10 below "Login Now".
    const QPoint below = pointed->mapToGlobal(pointed->rect().bottomLeft());
    // With the button's left edge at 400, a width of 76 and a panel 300 wide, the panel starts at
    // 400 + 38 - 150 = 288. The two distances under the avatar are scaled one by one, as rounding
    // can make their sum differ from dpiScaled(14).
    QCOMPARE(panel->pos(),
             QPoint(below.x() + pointed->width() / 2 - panel->width() / 2,
                    below.y() + (loggedIn ? dpiScaled(10) + dpiScaled(4) : dpiScaled(10))));
}

// In the first row the pointer leaves before the event loop has run, so a showing that is still
// pending must be dropped. In the second the panel has really been up.
void TestLoginButton::signInKeepsThePanelWindowsHidden_data()
{
    QTest::addColumn<bool>("droppedBefore");
    QTest::newRow("pointed at briefly") << false;
    QTest::newRow("dropped and hidden") << true;
}

void TestLoginButton::signInKeepsThePanelWindowsHidden()
{
    QFETCH(bool, droppedBefore);
    ButtonWorld world;
    PvAccountButton *loginNow = world.button->loginNowButton();
    QCoreApplication::processEvents();
    enter(loginNow);
    PvWebUserPanel *panel = world.button->panel();
    QVERIFY(panel);
    if (droppedBefore)
        QTRY_VERIFY(panel->isVisible());
    leave(loginNow);
    // isHidden asks for the panel's own hidden state. Qt shows a parent's children along with it
    // unless they are hidden themselves, which matters when the avatar appears next.
    QTRY_VERIFY(panel->isHidden());

    // The sign-in shows the avatar, the parent of the panel and of its shadow.
    world.logIn();
    PvAccountButton *avatar = world.button->avatarButton();
    QVERIFY(avatar->isVisible());
    QCoreApplication::processEvents();
    // The panel made before the sign-in is kept and used again for the avatar.
    QCOMPARE(world.button->panel(), panel);
    QCOMPARE(otherVisibleWindows(&world.window), QWidgetList());

    enter(avatar);
    QTRY_VERIFY(panel->isVisible());
    auto *shadow = avatar->findChild<PvWebUserPanelShadowWidget *>();
    QVERIFY(shadow);
    QVERIFY(shadow->isVisible());
    QVERIFY(shadow->isWindow());
    const int spread = dpiScaled(5);
    // At a scale of 1 the spread is 5, so the shadow reaches 15 past the panel on the left, right
    // and bottom but only 6 above. A panel of 300 by 200 gets a shadow of 330 by 221. The 10 and
    // the 1 are not scaled.
    QCOMPARE(shadow->geometry(),
             panel->geometry().adjusted(-10 - spread, -1 - spread, 10 + spread, 10 + spread));
    // Exactly the panel and its shadow, with no stray third window.
    QCOMPARE(otherVisibleWindows(&world.window).size(), 2);

    leave(avatar);
    QTRY_VERIFY(panel->isHidden());
    // Checked without waiting, so the shadow must be gone by the time the panel is hidden.
    QVERIFY(!shadow->isVisible());
}

void TestLoginButton::controlMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("separator");
    QTest::newRow("0") << 0 << true;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("2") << 2 << false;
}

void TestLoginButton::controlMode()
{
    QFETCH(int, mode);
    QFETCH(bool, separator);
    ButtonWorld world;
    // Each row starts from a new button, so the mode is applied to the initial state and not after
    // another mode.
    world.button->updateControlMode(mode);
    QCOMPARE(world.button->separator()->isVisible(), separator);
}

QTEST_MAIN(TestLoginButton)
#include "tst_loginbutton.moc"
