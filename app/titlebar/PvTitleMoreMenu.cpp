/*
 * Assembles the title bar's drop-down menu from command-bound items and sub-menus, and keeps it in
 * step with the commands, the skin and the display mode. Commands are looked up by number on the
 * controller or the main window, and a missing one leaves its item disabled. Choices from the
 * action group and from three sub-menus meet in triggerAction, which turns them into a usage name.
 * Each opening refreshes the open-with list, the enabled states and the position before the base
 * class handles the event.
 */
#include "app/titlebar/PvTitleMoreMenu.h"

#include "account/usage/PhotoUsageEvents.h"
#include "app/application/PhotoSkinHost.h"
#include "app/controller/PImageControl.h"
#include "app/frame/PhotoMainWindow.h"
#include "app/titlebar/PvChangeSkinMenu.h"
#include "app/titlebar/PvPrintMenu.h"
#include "app/titlebar/PvSetDesktopMenu.h"
#include "foundation/core/PCommand.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/OpenWithMenu.h"
#include "skin/widgets/PAction.h"

#include <QActionGroup>
#include <QStyle>

namespace {

// Open-with entries are made for this command.
constexpr PCmdId kOpenWithCommand = PCmdId(70);

} // namespace

PvTitleMoreMenu::PvTitleMoreMenu(const TitleMenuServices &services, PImageControl *control,
                                 QWidget *parent)
    : PhotoMenu(parent)
    , m_services(services)
    , m_control(control)
    , m_group(new QActionGroup(this))
{
    // The group only gathers the triggered signals of unrelated items. An exclusive group would
    // let at most one checkable member stay checked.
    m_group->setExclusive(false);
    setMinimumWidth(dpiScaled(228));
    // The order matters: connectItems and triggerChangeSkin dereference the items and sub-menus
    // without a null test, so buildItems has to create them first.
    buildItems();
    connectItems();
    triggerChangeSkin();
    setAdjustOnShow(true);
}

PvTitleMoreMenu::~PvTitleMoreMenu() = default;

// An item whose command does not exist starts disabled instead of as a free action.
PAction *PvTitleMoreMenu::commandItem(QWidget *menu, const QString &text, PCommand *command,
                                      const QKeySequence &shortcut)
{
    PAction *action = createCommandAction(menu, text, command, shortcut);
    if (!command)
        action->setEnabled(false);
    return action;
}

// Null without a controller. commandItem turns that into a disabled item, and the enabling code
// treats it as a disabled command.
PCommand *PvTitleMoreMenu::controlCommand(int id) const
{
    return m_control ? m_control->commandById(id) : nullptr;
}

// The same lookup on the main window, used for settings, help and feedback; null without a window.
PCommand *PvTitleMoreMenu::windowCommand(int id) const
{
    return m_services.mainWindow ? m_services.mainWindow->command(id) : nullptr;
}

void PvTitleMoreMenu::buildItems()
{
    // The policy's top bit only says whether the answer came from the machine's branch.
    const bool protectedTool = (m_services.photoToolPolicy & 0x7FFFFFFF) != 0;
    // A policy of 0x80000000 masks to 0 and gives the "start protect" text, while 0x80000001 masks
    // to 1 and gives the "protect" text. The text is chosen once, when the menu is built.
    m_defaultTool = commandItem(
        this, protectedTool ? tr("SetPhotoToolAndProtect") : tr("SetPhotoToolAndStartProtect"),
        controlCommand(65));
    m_defaultTool->setObjectName(QStringLiteral("PvTitleMoreMenu_PAction_SetDefaultGraphicsTool"));
    m_desktopShortcut = commandItem(this, tr("Add DesktopShortCut"), controlCommand(83));
    m_desktopShortcut->setObjectName(QStringLiteral("PvTitleMoreMenu_PAction_DesktopShortCut"));
    addSeparator();

    m_printMenu = new PvPrintMenu(m_services, m_control, this);
    m_printMenu->setTitle(tr("print"));
    m_printMenu->setProperty("qtspyName", QStringLiteral("PvTitleMoreMenu_PrintMenu"));
    addMenu(m_printMenu);
    m_openPicture = commandItem(this, tr("&OpenImg"), controlCommand(1), QKeySequence::Open);
    m_openPicture->setObjectName(QStringLiteral("PvTitleMoreMenu_PAction_OpenImg"));
    m_slideShow = commandItem(this, tr("SlideShow"), controlCommand(15), Qt::Key_F5);
    m_slideShow->setObjectName(QStringLiteral("PvTitleMoreMenu_PAction_SlideShow"));

    m_wallpaperMenu = new PvSetDesktopMenu(m_services, m_control, this);
    m_wallpaperMenu->setProperty("qtspyName", QStringLiteral("PvTitleMoreMenu_SetDesktopBgMenu"));
    addMenu(m_wallpaperMenu);
    m_openWithMenu = new PhotoMenu(this);
    m_openWithMenu->setTitle(tr("OpenWith"));
    m_openWithMenu->setProperty("qtspyName",
                                QStringLiteral("PvTitleMoreMenu_OpenWithOtherAppMenu"));
    m_selectProgram = commandItem(m_openWithMenu, tr("SelectApp"), controlCommand(66));
    m_selectProgram->setObjectName(QStringLiteral("PvTitleMoreMenu_PAction_TitleOpenAs"));
    addMenu(m_openWithMenu);
    addSeparator();

    m_skinMenu = new PvChangeSkinMenu(m_services, this);
    m_skinMenu->setTitle(tr("ChangeSkin"));
    m_skinMenu->setProperty("qtspyName", QStringLiteral("PvTitleMoreMenu_ChangeSkinMenu"));
    addMenu(m_skinMenu);
    m_settings = commandItem(this, tr("Setting"), windowCommand(69), Qt::Key_F10);
    m_settings->setObjectName(QStringLiteral("PvTitleMoreMenu_PAction_TitleSettings"));
    buildHelpMenu();
}

void PvTitleMoreMenu::buildHelpMenu()
{
    m_helpMenu = new PhotoMenu(this);
    m_helpMenu->setTitle(tr("help"));
    m_helpMenu->setMinimumWidth(dpiScaled(158));
    m_helpMenu->setProperty("qtspyName", QStringLiteral("PvTitleMoreMenu_HelpMenu"));
    // Without this feature m_useHelp stays null, so code that touches it has to test it first, as
    // triggerChangeSkin does.
    if (m_services.domesticOnlyFeature) {
        m_useHelp = commandItem(m_helpMenu, tr("UseHelp"), windowCommand(37));
        m_useHelp->setObjectName(QStringLiteral("PvTitleMoreMenu_PAction_UseHelp"));
    }
    m_feedback = commandItem(m_helpMenu, tr("Feedback"), windowCommand(38));
    m_feedback->setObjectName(QStringLiteral("PvTitleMoreMenu_PAction_Feedback"));
    // This item has no command by design and works through its triggered signal. commandItem would
    // disable it for the missing command, so the action is created directly.
    m_versionChanges = createCommandAction(m_helpMenu, tr("VersionChanges"), nullptr);
    m_versionChanges->setObjectName(QStringLiteral("PvTitleMoreMenu_PAction_VersionChanges"));
    addMenu(m_helpMenu);
}

void PvTitleMoreMenu::connectItems()
{
    if (m_services.mainWindow)
        connect(m_services.mainWindow, &PhotoMainWindow::signals_skinChanged, this,
                &PvTitleMoreMenu::triggerChangeSkin);
    // Qt runs these connections in the order they are made: listeners of clickedVersionChanges are
    // told first, and the "newer" mark is cleared after that.
    connect(m_versionChanges, &QAction::triggered, this, &PvTitleMoreMenu::clickedVersionChanges);
    connect(m_versionChanges, &QAction::triggered, this, &PvTitleMoreMenu::triggerVersionChanges);
    // These five items report through the group. Print, help, feedback and version changes are not
    // connected to triggerAction, so they post no name there.
    for (QAction *action :
         { m_settings, m_openPicture, m_slideShow, m_defaultTool, m_desktopShortcut })
        m_group->addAction(action);
    connect(m_group, &QActionGroup::triggered, this, &PvTitleMoreMenu::triggerAction);
    // The list type is spelled out because the three pointers have different classes and could not
    // be deduced as one element type.
    for (QMenu *menu :
         std::initializer_list<QMenu *> { m_wallpaperMenu, m_openWithMenu, m_skinMenu })
        connect(menu, &QMenu::triggered, this, &PvTitleMoreMenu::triggerAction);
    connect(m_openWithMenu, &QMenu::triggered, this, &PvTitleMoreMenu::triggerOpenWithOtherApp);
    PCommand *openAs = controlCommand(66);
    PCommand *wallpaper = controlCommand(20);
    // enableChanged only tells of later changes, so the present state is copied first. A missing
    // command leaves its sub-menu disabled. Command 20, the centre placement, stands for the whole
    // wallpaper sub-menu.
    m_openWithMenu->setEnabled(openAs && openAs->isEnabled());
    m_wallpaperMenu->setEnabled(wallpaper && wallpaper->isEnabled());
    if (openAs)
        connect(openAs, &PCommand::enableChanged, m_openWithMenu, &QMenu::setEnabled);
    if (wallpaper)
        connect(wallpaper, &PCommand::enableChanged, m_wallpaperMenu, &QMenu::setEnabled);
}

// Runs once from the constructor and again at each skin change. Without a loader the icons stay as
// they are. A name such as "skin" is looked up as "titlebar/WindowMenu/skin" at 16 scaled pixels.
void PvTitleMoreMenu::triggerChangeSkin()
{
    PhotoSkinResourceLoader *loader = m_services.skin.skinResourceLoader();
    if (!loader)
        return;
    const QSize size(dpiScaled(16), dpiScaled(16));
    auto icon = [&](const char *name) {
        return loader->getIconPool(QStringLiteral("titlebar/WindowMenu/") + QLatin1String(name),
                                   size, IconStyle(10), QStringLiteral("zq-icon-primary"));
    };
    m_openPicture->setIcon(icon("openImg"));
    m_printMenu->setIcon(icon("sysPrint"));
    m_slideShow->setIcon(icon("slideShow"));
    m_wallpaperMenu->setIcon(icon("setDesktopBg"));
    m_openWithMenu->setIcon(icon("openWithOtherApp"));
    m_defaultTool->setIcon(icon("setDefaultPhotoTool"));
    m_skinMenu->setIcon(icon("skin"));
    m_settings->setIcon(icon("setting"));
    if (m_useHelp)
        m_useHelp->setIcon(icon("userhelp"));
    m_helpMenu->setIcon(icon("userhelp"));
    m_feedback->setIcon(icon("feedback"));
    m_versionChanges->setIcon(icon("versionChanges"));
    m_desktopShortcut->setIcon(icon("desktopShortCut"));
}

void PvTitleMoreMenu::triggerVersionChanges()
{
    m_services.settings.setFirstClickVCMenuItem(false);
    m_versionChanges->setProperty("itIsNewer", false);
}

void PvTitleMoreMenu::triggerAction(QAction *action)
{
    if (!m_services.events || !action)
        return;
    QString name;
    // Entries of the sub-menus have no case of their own here, so the sending menu is tested
    // first; only the group's items are told apart by their action. This relies on sender(), so
    // the slot has to be reached through a signal for the sub-menu names to work. A wallpaper
    // choice is also posted by PvSetDesktopMenu itself, through a different event call.
    if (sender() == m_wallpaperMenu)
        name = QStringLiteral("Backgroung");
    else if (sender() == m_openWithMenu)
        name = QStringLiteral("Drag");
    else if (sender() == m_skinMenu)
        name = QStringLiteral("skin");
    else if (action == m_openPicture)
        name = QStringLiteral("OpenFile");
    else if (action == m_slideShow)
        name = QStringLiteral("SlideShow");
    else if (action == m_defaultTool)
        name = QStringLiteral("Default");
    else if (action == m_settings)
        name = QStringLiteral("Set");
    else if (action == m_desktopShortcut)
        name = QStringLiteral("setspeedy_table");
    if (!name.isEmpty())
        m_services.events->reportTitleListFuncClick(name);
}

// Runs beside triggerAction for the same choice: that one posts the general name "Drag", this one
// the text of the chosen entry.
void PvTitleMoreMenu::triggerOpenWithOtherApp(QAction *action)
{
    if (m_services.events && action)
        m_services.events->reportOtherSoftwareName(action->text());
}

// Recomputes the states from the commands instead of restoring remembered ones, so a command that
// changed while the mode was on is shown correctly. Printing has no command to ask here and is
// simply enabled.
void PvTitleMoreMenu::enableByCommands()
{
    PCommand *openAs = controlCommand(66);
    PCommand *wallpaper = controlCommand(20);
    PCommand *slideShow = controlCommand(15);
    m_openWithMenu->setEnabled(openAs && openAs->isEnabled());
    m_wallpaperMenu->setEnabled(wallpaper && wallpaper->isEnabled());
    m_slideShow->setEnabled(slideShow && slideShow->isEnabled());
    m_printMenu->setEnabled(true);
}

// Switching the mode on disables four entries whatever their commands say; switching it off hands
// the decision back to enableByCommands.
void PvTitleMoreMenu::onShowLumigridMode(bool on)
{
    if (!on) {
        enableByCommands();
        return;
    }
    m_printMenu->setEnabled(false);
    m_slideShow->setEnabled(false);
    m_wallpaperMenu->setEnabled(false);
    m_openWithMenu->setEnabled(false);
}

void PvTitleMoreMenu::placeUnderParent()
{
    QWidget *anchor = parentWidget();
    if (!anchor)
        return;
    const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
    const int panel = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    // Left to right, the menu's right edge ends one panel width past the button's. With a button
    // at x 1000, 28 wide, a panel width of 1 and a menu 228 wide, x is 801; right to left it is
    // 999.
    const int x = m_services.rightToLeft ? origin.x() - panel
                                         : origin.x() + anchor->width() + panel - width();
    // The top margin is taken off so that the gap of 8 scaled pixels is measured to the menu's
    // contents and not to its outer edge.
    const int y = origin.y() + anchor->height() + dpiScaled(8) - contentsMargins().top();
    move(x, y);
}

void PvTitleMoreMenu::showEvent(QShowEvent *event)
{
    // The mark is read from the settings at every opening, so it stays until triggerVersionChanges
    // stores false.
    m_versionChanges->setProperty("itIsNewer", m_services.settings.firstClickVCMenuItem());
    _updateOpenWithList(m_openWithMenu, m_control, kOpenWithCommand);
    // Applies the mode held in m_services, so a state set earlier through the slot lasts only
    // until the next opening.
    onShowLumigridMode(m_services.lumigridMode);
    placeUnderParent();
    PhotoMenu::showEvent(event);
}
