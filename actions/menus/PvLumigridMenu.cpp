/*
 * Builds the right-click menu for local pictures and turns a chosen entry into a host call and a
 * click report. Some entries are fixed members; the tool entries come from the host's list and
 * carry their tool name and icon name as action properties, which actOn and updateSkin read back.
 * The selected files arrive through the menu's property "files". onTriggered hands them to actOn,
 * clears the property and reports the label that comes back.
 */
#include "actions/menus/PvLumigridMenu.h"

#include "actions/menus/PictureMenuHost.h"
#include "actions/menus/TopMenuHost.h"
#include "foundation/core/PCommand.h"
#include "foundation/helpers/PhotoAppInfo.h"
#include "foundation/helpers/PhotoMenuCfgItem.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/PAction.h"
#include "skin/widgets/SkinIcons.h"

#include <QActionGroup>
#include <QCoreApplication>

namespace {

constexpr int kDetailsCommand = 5;
constexpr int kWallpaperCommand = 20;
constexpr int kOpenFolderCommand = 48;
constexpr int kAppCenterCommand = 60;
constexpr int kRenameCommand = 77;

QIcon menuIcon(const QString &name)
{
    return primaryColourIcon(name, QSize(dpiScaled(16), dpiScaled(16)));
}

} // namespace

PvLumigridMenu::PvLumigridMenu(MenuType type, const PictureMenuServices &services, QWidget *parent)
    : PvCommonMenu(type, services, parent)
{
    setMinimumWidth(dpiScaled(276));
    m_group = new QActionGroup(this);
    m_group->setExclusive(false);
    connect(m_group, &QActionGroup::triggered, this, &PvLumigridMenu::onTriggered);
    addTopBar();
    addSeparator();
    m_uploadAction = addGroupAction(m_group, tr("upload to cloud"), -1, QKeySequence(),
                                    QStringLiteral("PvLumigridMenu_PAction_UploadToCloud"));
    addSeparator();
    // For several pictures the view, folder, details and wallpaper members stay null.
    if (type == MenuLocalSingle)
        addSingleEntries();
    else
        addAppEntries(true);
    // Comes after the entries are added, because it walks the group to give the tools their icons.
    updateSkin();
    // Offered whether or not a user is logged in: the upload asks for the login itself.
    m_uploadAction->setVisible(true);
}

void PvLumigridMenu::addSingleEntries()
{
    m_viewAction = addGroupAction(m_group, tr("view"), -1, QKeySequence(),
                                  QStringLiteral("PvLumigridMenu_PAction_ViewPhoto"));
    addAppEntries(false);
    addSeparator();
    m_wallpaperMenu = m_services.host.makeWallpaperMenu(this);
    // The host may supply no sub-menu; the entry is then left out and the rest of the menu is
    // built as usual.
    if (m_wallpaperMenu) {
        m_wallpaperMenu->setMenuItemOption(QStringLiteral("MouseRightMenuItem"));
        m_wallpaperMenu->setProperty("qtspyName", QStringLiteral("PvLumigridMenu_setDesktopBg"));
        addMenu(m_wallpaperMenu);
        // The signal is found by name at run time, so the class of the menu the host returns has
        // to provide it, even if PhotoMenu does not declare it.
        connect(m_wallpaperMenu, SIGNAL(setFinished()), this, SLOT(onSetBgFinished()));
        if (PCommand *wallpaper = m_services.host.command(kWallpaperCommand)) {
            // The present state is copied first, since the connection below brings just later
            // changes.
            m_wallpaperMenu->setEnabled(wallpaper->isEnabled());
            connect(wallpaper, &PCommand::enableChanged, m_wallpaperMenu, &QWidget::setEnabled);
        }
    }
    m_openFolderAction = addGroupAction(m_group, tr("open picture location"), kOpenFolderCommand,
                                        QKeySequence(Qt::Key_L),
                                        QStringLiteral("PvLumigridMenu_PAction_OpenPicFolder"));
    m_infoAction
        = addGroupAction(m_group, tr("view picture info"), kDetailsCommand, QKeySequence(Qt::Key_I),
                         QStringLiteral("PvLumigridMenu_PAction_ViewPicInfo"));
}

// Tools the app list does not know are left out; separators, the app centre and rename are
// the menu's own.
void PvLumigridMenu::addAppEntries(bool multiple)
{
    // Each list has its own translation context, so one tool name can read differently in the two
    // menus. A name without a translation shows as it is.
    const char *context = multiple ? "MultiMenuBCfg" : "MultiMenuACfg";
    for (const PhotoMenuCfgItem &entry : m_services.host.menuEntries(multiple)) {
        if (entry.name == QLatin1String("separator")) {
            addSeparator();
            continue;
        }
        // "appCenter" gives 60 and "Rename" gives 77; a tool name such as "Crop" gives -1 and so
        // has to be known to the app list below.
        const int commandId = entry.name == QLatin1String("appCenter") ? kAppCenterCommand
            : entry.name == QLatin1String("Rename")                    ? kRenameCommand
                                                                       : -1;
        PhotoAppInfo known;
        // An entry with a command id passes without asking the app list. The record filled in here
        // is not used further; actOn looks the tool up again when it is chosen.
        if (commandId < 0 && !m_services.host.appInfo(entry.name, &known))
            continue;
        const QString text = QCoreApplication::translate(context, entry.name.toUtf8().constData());
        PAction *action = addGroupAction(m_group, text, commandId, QKeySequence(entry.shortcut),
                                         QStringLiteral("PvLumigridMenu_PAction_") + entry.name);
        // The untranslated name is what actOn uses to find the tool and to label the click.
        action->setProperty("name", entry.name);
        action->setProperty("icoName", entry.icon);
    }
}

void PvLumigridMenu::updateSkin()
{
    m_uploadAction->setIcon(menuIcon(QStringLiteral("lumigrid/cloud-menu")));
    // addSingleEntries makes the view, folder and details entries together, so one test covers all
    // three.
    if (m_viewAction) {
        m_viewAction->setIcon(menuIcon(QStringLiteral("view")));
        m_openFolderAction->setIcon(menuIcon(QStringLiteral("picFolder")));
        m_infoAction->setIcon(menuIcon(QStringLiteral("information")));
    }
    if (m_wallpaperMenu)
        m_wallpaperMenu->setIcon(menuIcon(QStringLiteral("titlebar/WindowMenu/setDesktopBg")));
    for (QAction *action : m_group->actions()) {
        // The fixed entries have no such property; they read as empty here and keep the icon set
        // above.
        const QString icon = action->property("icoName").toString();
        if (!icon.isEmpty())
            action->setIcon(menuIcon(icon));
    }
    PhotoMenu::updateSkin();
}

void PvLumigridMenu::onTriggered(QAction *action)
{
    const QString label = actOn(action, property("files").toStringList());
    // Cleared after the action has used it, so the paths of this popup cannot be acted on again by
    // a later trigger.
    setProperty("files", QString());
    if (!label.isEmpty())
        reportClick(label);
}

// What the entry does beyond its bound command; answers the entry's event label.
QString PvLumigridMenu::actOn(QAction *action, const QStringList &files)
{
    if (action == m_uploadAction) {
        emit uploadFilesToCloud();
        return QStringLiteral("backup");
    }
    if (action == m_viewAction) {
        // value(0) gives an empty path for an empty list, where first() would not be allowed.
        m_services.host.viewPicture(files.value(0));
        return QStringLiteral("preview");
    }
    // Folder and details give just a label here, as they were built with the controller's commands
    // 48 and 5.
    if (action == m_openFolderAction)
        return QStringLiteral("location");
    if (action == m_infoAction)
        return QStringLiteral("infomation");
    const QString name = action->property("name").toString();
    PhotoAppInfo entry;
    // An entry the app list does not know launches nothing here, but its name still becomes the
    // label. An empty name makes onTriggered skip the report.
    if (m_services.host.appInfo(name, &entry)) {
        // One picture to crop opens in the editor; "Crop" with three files goes to launchApp like
        // the other tools.
        if (name == QLatin1String("Crop") && files.size() == 1)
            m_services.host.openEditor(files.first(), QStringLiteral("album_rightclick"));
        else
            m_services.host.launchApp(entry, QStringLiteral("album_rightclick"), files);
    }
    return name;
}

void PvLumigridMenu::onSetBgFinished()
{
    // The sub-menu is not part of m_group, so onTriggered does not hear of it and the click is
    // reported from its own signal.
    reportClick(QStringLiteral("background"));
}

void PvLumigridMenu::reportClick(const QString &label)
{
    TopMenuHost &host = m_services.topBar.host;
    host.reportRightClick(QStringLiteral("click"), host.sourceName(QString()), label);
}
