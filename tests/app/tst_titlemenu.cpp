/*
 * Checks the photo viewer's title bar menus from inside the test process: which items they hold
 * and in what order, what triggering them does, when they are greyed out, and where they land on
 * screen. A ControlWorld stands in for the running viewer and supplies the settings, plugin list,
 * command control and a host that logs calls as strings. Tests build a menu over those parts,
 * trigger an action or pop the menu up, then read back the log, the settings or the widget's
 * state. The settings store and the one PhotoApplication are set up before the first test and
 * shared by them all.
 */
#include "app/application/PhotoApplication.h"
#include "app/titlebar/PvChangeSkinMenu.h"
#include "app/titlebar/PvPrintMenu.h"
#include "app/titlebar/PvSetDesktopMenu.h"
#include "app/titlebar/PvTitleMoreMenu.h"
#include "foundation/core/PCommand.h"
#include "platform/suite/DpiScale.h"
#include "tests/app/support/ControlWorld.h"
#include "tests/support/FakeSettingsStore.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>
#include <climits>

namespace {

// Every skinned menu moves itself this far right (and half of it down) when shown.
constexpr int kMenuShift = 4;

// Looks only at the menu's own actions, not inside its sub-menus, and the first match wins.
// Callers use the result unchecked, so the name must be one the menu really holds.
QAction *actionNamed(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

// Turns a menu into a list that can be compared in one go, hidden actions included. A sub-menu
// counts as one entry, named by its "qtspyName" property because the name sits on the menu and not
// on the action that opens it; its contents are not listed.
QStringList namesOf(QMenu *menu)
{
    QStringList names;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            names << QStringLiteral("-");
        else if (action->menu())
            names << action->menu()->property("qtspyName").toString();
        else
            names << action->objectName();
    }
    return names;
}

} // namespace

// QtTest runs initTestCase() first and cleanupTestCase() last. Test functions make their own
// ControlWorld, so logged calls and disabled commands do not leak from one to the next.
class TitleMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void itemsInOrder();
    void itemsTriggerTheirCommands();
    void clickOnTheShownMenu();
    void defaultToolTextFollowsPolicy_data();
    void defaultToolTextFollowsPolicy();
    void helpWithoutTheFeatureSwitch();
    void photoPrintOnlyWithItsEntry();
    void wallpaperMenu();
    void showingPlacesAndDisables();
    void versionChangesClearsTheNewMark();
    void skinMenuMovesTheCheckMark();

private:
    // The menu is handed a bare pointer to world's control, so declare world before the menu:
    // locals die in reverse order, and the menu then goes first.
    std::unique_ptr<PvTitleMoreMenu> makeMenu(ControlWorld &world, QWidget *parent, int policy = 0,
                                              bool domestic = false);

    // Declared before m_app so that it is destroyed after it, even if cleanupTestCase() never
    // resets the application.
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PhotoApplication> m_app;
    // Qt application objects keep referring to argc and argv for as long as they live, so these
    // are members and not locals of initTestCase().
    int m_argc = 1;
    char m_name[16] = "tst_titlemenu";
    char *m_argv[2] = { m_name, nullptr };
};

void TitleMenuTest::initTestCase()
{
    // Installed before the application is built, so that settings looked up during its
    // construction already come from the fake.
    platform::SettingsStore::setInstance(&m_store);
    m_app = std::make_unique<PhotoApplication>(m_argc, m_argv);
    m_app->setupStyle();
    // Fixes the scale at 1, because the tests compare plain pixel numbers such as the 228 minimum
    // width and the 8 pixel gap under the button.
    setDpiScaleFactorOverride(1.0);
}

void TitleMenuTest::cleanupTestCase()
{
    // The application goes while the store is still installed; the other order would leave its
    // destructor without one.
    m_app.reset();
    platform::SettingsStore::setInstance(nullptr);
}

std::unique_ptr<PvTitleMoreMenu> TitleMenuTest::makeMenu(ControlWorld &world, QWidget *parent,
                                                         int policy, bool domestic)
{
    TitleMenuServices services(world.settings, *m_app);
    services.plugins = &world.plugins;
    services.photoToolPolicy = policy;
    services.domesticOnlyFeature = domestic;
    return std::make_unique<PvTitleMoreMenu>(services, world.control.get(), parent);
}

void TitleMenuTest::itemsInOrder()
{
    ControlWorld world;
    auto menu = makeMenu(world, nullptr);
    QCOMPARE(
        namesOf(menu.get()),
        QStringList({ "PvTitleMoreMenu_PAction_SetDefaultGraphicsTool",
                      "PvTitleMoreMenu_PAction_DesktopShortCut", "-", "PvTitleMoreMenu_PrintMenu",
                      "PvTitleMoreMenu_PAction_OpenImg", "PvTitleMoreMenu_PAction_SlideShow",
                      "PvTitleMoreMenu_SetDesktopBgMenu", "PvTitleMoreMenu_OpenWithOtherAppMenu",
                      "-", "PvTitleMoreMenu_ChangeSkinMenu",
                      "PvTitleMoreMenu_PAction_TitleSettings", "PvTitleMoreMenu_HelpMenu" }));
    QCOMPARE(menu->openPictureAction()->text(), QStringLiteral("&OpenImg"));
    QCOMPARE(menu->openPictureAction()->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(menu->slideShowAction()->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(menu->settingsAction()->shortcut(), QKeySequence(Qt::Key_F10));
    QCOMPARE(menu->desktopShortcutAction()->text(), QStringLiteral("Add DesktopShortCut"));
    QCOMPARE(menu->minimumWidth(), 228);
    QCOMPARE(menu->helpMenu()->minimumWidth(), 158);
    QCOMPARE(namesOf(menu->wallpaperMenu()),
             QStringList({ "PvSetDesktopMenu_PAction_Center", "PvSetDesktopMenu_PAction_Tile",
                           "PvSetDesktopMenu_PAction_Stretch", "PvSetDesktopMenu_PAction_Fit",
                           "PvSetDesktopMenu_PAction_Fill" }));
    QCOMPARE(namesOf(menu->openWithMenu()), QStringList { "PvTitleMoreMenu_PAction_TitleOpenAs" });
    // Commands that do not exist leave their items disabled.
    QVERIFY(!menu->slideShowAction()->isEnabled());
    QVERIFY(!menu->openWithMenu()->isEnabled());
    // Unlike the slide show, the wallpaper menu has a command in this world: number 20, which
    // itemsTriggerTheirCommands() disables.
    QVERIFY(menu->wallpaperMenu()->isEnabled());
    QVERIFY(!menu->printMenu()->systemPrintAction()->isEnabled());
    QVERIFY(!menu->openPictureAction()->icon().isNull());
}

void TitleMenuTest::itemsTriggerTheirCommands()
{
    ControlWorld world;
    auto menu = makeMenu(world, nullptr);
    menu->desktopShortcutAction()->trigger();
    menu->defaultToolAction()->trigger();
    menu->openPictureAction()->trigger();
    // The log is read by position, so the order of the three triggers matters. Entry 1 is left
    // unchecked, and value() yields an empty string past the end, so a missing call fails the
    // comparison instead of stopping the program.
    QCOMPARE(world.host.calls.value(0), QStringLiteral("shortcut"));
    QVERIFY(world.host.calls.value(2).startsWith(QStringLiteral("tip 5 Set as default")));
    QVERIFY(world.host.calls.value(3).startsWith(QStringLiteral("choose Open File")));
    // A command that goes disabled takes its sub-menu and its item with it.
    world.control->commandById(20)->setEnabled(false);
    QVERIFY(!menu->wallpaperMenu()->isEnabled());
    QVERIFY(!actionNamed(menu->wallpaperMenu(), QStringLiteral("PvSetDesktopMenu_PAction_Center"))
                 ->isEnabled());
    // Disabling a QMenu does not touch its actions' own enabled flags, so Tile still reads as
    // enabled inside the greyed sub-menu.
    QVERIFY(actionNamed(menu->wallpaperMenu(), QStringLiteral("PvSetDesktopMenu_PAction_Tile"))
                ->isEnabled());
}

void TitleMenuTest::clickOnTheShownMenu()
{
    ControlWorld world;
    auto menu = makeMenu(world, nullptr);
    menu->popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    // Read after the popup, when the menu has been laid out. The rectangle is in the menu's own
    // coordinates, which both grab() and mouseClick() expect.
    const QRect item = menu->actionGeometry(menu->desktopShortcutAction());
    QVERIFY(!item.isEmpty());
    // The item is drawn: its row is not one flat colour.
    const QImage shown = menu->grab(item).toImage();
    // Samples the middle row at the left edge, a quarter and half of the way across; one
    // difference among the three is enough.
    QVERIFY(shown.pixel(0, shown.height() / 2) != shown.pixel(shown.width() / 4, shown.height() / 2)
            || shown.pixel(shown.width() / 4, shown.height() / 2)
                != shown.pixel(shown.width() / 2, shown.height() / 2));
    QTest::mouseClick(menu.get(), Qt::LeftButton, Qt::NoModifier, item.center());
    QTRY_COMPARE(world.host.calls.value(0), QStringLiteral("shortcut"));
    QVERIFY(!menu->isVisible());
}

// INT_MIN is 0x80000000, the top bit alone, and expects the same text as 0; 0x80000001 expects the
// same text as 1. The top bit must therefore not affect the choice.
void TitleMenuTest::defaultToolTextFollowsPolicy_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QString>("text");
    QTest::newRow("no answer") << INT_MIN << "SetPhotoToolAndStartProtect";
    QTest::newRow("0") << 0 << "SetPhotoToolAndStartProtect";
    QTest::newRow("1") << 1 << "SetPhotoToolAndProtect";
    QTest::newRow("top bit and 1") << int(0x80000001) << "SetPhotoToolAndProtect";
}

void TitleMenuTest::defaultToolTextFollowsPolicy()
{
    QFETCH(int, policy);
    QFETCH(QString, text);
    ControlWorld world;
    QCOMPARE(makeMenu(world, nullptr, policy)->defaultToolAction()->text(), text);
}

void TitleMenuTest::helpWithoutTheFeatureSwitch()
{
    ControlWorld world;
    QCOMPARE(namesOf(makeMenu(world, nullptr)->helpMenu()),
             QStringList(
                 { "PvTitleMoreMenu_PAction_Feedback", "PvTitleMoreMenu_PAction_VersionChanges" }));
    // The 0 repeats the default policy only to reach the last argument. With the switch on, the
    // help item comes first and the other two keep their order.
    QCOMPARE(namesOf(makeMenu(world, nullptr, 0, true)->helpMenu()),
             QStringList({ "PvTitleMoreMenu_PAction_UseHelp", "PvTitleMoreMenu_PAction_Feedback",
                           "PvTitleMoreMenu_PAction_VersionChanges" }));
}

void TitleMenuTest::photoPrintOnlyWithItsEntry()
{
    ControlWorld world;
    TitleMenuServices services(world.settings, *m_app);
    // Built before services.plugins is set, so this menu has no plugin list to find the photo
    // print entry in.
    PvPrintMenu withoutList(services, world.control.get(), nullptr);
    QVERIFY(!withoutList.photoPrintAction());
    services.plugins = &world.plugins;
    PvPrintMenu withList(services, world.control.get(), nullptr);
    QVERIFY(withList.photoPrintAction());
    // QMenu draws what follows a tab in the shortcut column, so the key combination is checked
    // here as part of the text.
    QCOMPARE(withList.photoPrintAction()->text(), QStringLiteral("photoPrint\tCtrl+Shift+P"));
    QCOMPARE(withList.actions().size(), 2);
}

void TitleMenuTest::wallpaperMenu()
{
    ControlWorld world;
    TitleMenuServices services(world.settings, *m_app);
    PhotoMenu parent;
    parent.setGeometry(100, 100, 200, 300);
    PvSetDesktopMenu menu(services, world.control.get(), &parent);
    QSignalSpy finished(&menu, &PvSetDesktopMenu::setFinished);
    actionNamed(&menu, QStringLiteral("PvSetDesktopMenu_PAction_Tile"))->trigger();
    // Read straight after trigger() with no event loop in between, so the signal has to be emitted
    // before trigger() returns.
    QCOMPARE(finished.size(), 1);

    const int panel = menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu);
    menu.setAttachedToParent(true);
    menu.popup(QPoint(40, 120));
    QTRY_VERIFY(menu.isVisible());
    // Left of its parent it only takes the menus' own small shift.
    QCOMPARE(menu.x(), 40 + kMenuShift);
    // Hidden first so that the next popup() is a fresh show and the position is worked out again.
    menu.hide();
    menu.popup(QPoint(320, 120));
    QTRY_VERIFY(menu.isVisible());
    // The parent spans x 100 to 300, so asking for 320 puts the menu past its right edge. It is
    // pulled back to overlap the parent by two panel widths: a panel of 3 would give 300 - 6 =
    // 294. The small shift is not added in this case.
    QCOMPARE(menu.x(), parent.x() + parent.width() - 2 * panel);
    menu.hide();
}

void TitleMenuTest::showingPlacesAndDisables()
{
    ControlWorld world;
    QWidget window;
    window.setGeometry(50, 40, 400, 200);
    auto *button = new QPushButton(&window);
    button->setGeometry(300, 10, 40, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The menu is a child of the button and also owned by this pointer. Being declared after
    // window, it is deleted first and leaves its parent's child list, so it is not deleted twice.
    auto menu = makeMenu(world, button);
    menu->popup(QPoint(0, 0));
    QTRY_VERIFY(menu->isVisible());
    // Inside the browser the picture items are off.
    QVERIFY(!menu->printMenu()->isEnabled());
    QVERIFY(!menu->slideShowAction()->isEnabled());
    QVERIFY(!menu->wallpaperMenu()->isEnabled());
    QVERIFY(!menu->openWithMenu()->isEnabled());
    // Asked of the button and not computed from the geometry set above, since the window system
    // may place the window elsewhere.
    const QPoint origin = button->mapToGlobal(QPoint(0, 0));
    const int panel = menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu.get());
    // Under the button's right edge, then the menus' own small shift right and down.
    const int top = menu->contentsMargins().top();
    // The requested point (0, 0) plays no part. With the button at x 350 and 40 wide, a panel of 0
    // and a menu 228 wide, x is 350 + 40 - 228 + 4 = 166.
    QCOMPARE(menu->x(), origin.x() + button->width() + panel - menu->width() + kMenuShift);
    // The top margin cancels out, leaving 8 + 2 = 10 pixels below the button's lower edge.
    QCOMPARE(menu->y(), origin.y() + button->height() + 8 - top + top + kMenuShift / 2);
    menu->hide();
    menu->onShowLumigridMode(false);
    // Only these two are checked: the slide show and open-with items stay off in this world
    // anyway, for want of a command.
    QVERIFY(menu->printMenu()->isEnabled());
    QVERIFY(menu->wallpaperMenu()->isEnabled());
}

void TitleMenuTest::versionChangesClearsTheNewMark()
{
    ControlWorld world;
    // Set before the menu is built and shown, so the item carries the mark by the time it is read.
    world.settings.setFirstClickVCMenuItem(true);
    auto menu = makeMenu(world, nullptr);
    QSignalSpy clicked(menu.get(), &PvTitleMoreMenu::clickedVersionChanges);
    menu->popup(QPoint(10, 10));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->versionChangesAction()->property("itIsNewer").toBool(), true);
    menu->hide();
    // Works on the hidden menu too, since trigger() needs only an enabled action. It must emit the
    // signal once and clear both the item's mark and the stored flag.
    menu->versionChangesAction()->trigger();
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(menu->versionChangesAction()->property("itIsNewer").toBool(), false);
    QVERIFY(!world.settings.firstClickVCMenuItem());
}

void TitleMenuTest::skinMenuMovesTheCheckMark()
{
    ControlWorld world;
    TitleMenuServices services(world.settings, *m_app);
    world.settings.setSkin(QStringLiteral("phantom"));
    PvChangeSkinMenu dark(services, nullptr);
    // The mark is the item's icon, not its checked state, which stays false even for the chosen
    // skin. It is already there after construction, without showing the menu.
    QVERIFY(!dark.blackSkinAction()->icon().isNull());
    QVERIFY(dark.whiteSkinAction()->icon().isNull());
    dark.whiteSkinAction()->trigger();
    QVERIFY(dark.blackSkinAction()->icon().isNull());
    QVERIFY(!dark.whiteSkinAction()->icon().isNull());
    QVERIFY(!dark.whiteSkinAction()->isChecked());
    // Set explicitly, so the second menu's starting mark does not depend on what the trigger above
    // stored.
    world.settings.setSkin(QString());
    PvChangeSkinMenu light(services, nullptr);
    QVERIFY(!light.whiteSkinAction()->icon().isNull());
    QVERIFY(light.blackSkinAction()->icon().isNull());
}

// This form of main creates no application object, which leaves initTestCase() free to make the
// PhotoApplication after the store is in place.
QTEST_APPLESS_MAIN(TitleMenuTest)
#include "tst_titlemenu.moc"
