/*
 * Builds the right-click menu for pictures of a cloud album and carries out what the user picks
 * there. The constructor settles from the menu type which entries exist, and prepareShow fits the
 * download row and the folder entry to the selection at each show. One action group sends the
 * choices to onTriggered, which acts on them and then reports the click under a fixed label.
 * Selection, tips and the parent window come from the top bar's host, while opening, editing and
 * downloading go through the picture menu's own host.
 */
#include "actions/menus/PvCloudViewMenu.h"

#include "actions/menus/FolderChooser.h"
#include "actions/menus/PictureMenuHost.h"
#include "actions/menus/PvMultiActionWidget.h"
#include "actions/menus/TopMenuHost.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/PAction.h"
#include "skin/widgets/SkinIcons.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QWidgetAction>

namespace {

constexpr int kOpenFolderCommand = 48;
constexpr int kAppCenterCommand = 60;

QIcon menuIcon(const QString &name)
{
    return primaryColourIcon(name, QSize(dpiScaled(16), dpiScaled(16)));
}

} // namespace

PvCloudViewMenu::PvCloudViewMenu(MenuType type, const PictureMenuServices &services,
                                 QWidget *parent)
    : PvCommonMenu(type, services, parent)
{
    setMinimumWidth(dpiScaled(276));
    m_group = new QActionGroup(this);
    m_group->setExclusive(false);
    connect(m_group, &QActionGroup::triggered, this, &PvCloudViewMenu::onTriggered);
    addTopBar();
    addSeparator();
    m_downloadRow = new PvMultiActionWidget(tr("download"), this);
    m_downloadAction = createWidgetAction(this, m_downloadRow);
    m_downloadAction->setObjectName(QStringLiteral("PvCloudViewMenu_PAction_Download"));
    m_group->addAction(m_downloadAction);
    // For several pictures the view and folder actions stay null, so code that touches them has to
    // test first.
    const bool single = type == MenuCloudSingle;
    if (single)
        m_viewAction = addGroupAction(m_group, tr("view"), -1, QKeySequence(),
                                      QStringLiteral("PvCloudViewMenu_PAction_View"));
    m_editAction = addGroupAction(m_group, tr("edit"), -1, QKeySequence(QStringLiteral("Ctrl+E")),
                                  QStringLiteral("PvCloudViewMenu_PAction_Edit"));
    addSeparator();
    m_appCenterAction = addGroupAction(m_group, tr("appCenter"), kAppCenterCommand,
                                       QKeySequence(QStringLiteral("Ctrl+Y")),
                                       QStringLiteral("PvCloudViewMenu_PAction_MoreTools"));
    m_appCenterAction->setVisible(false);
    if (single)
        m_openFolderAction
            = addGroupAction(m_group, tr("open picture location"), kOpenFolderCommand,
                             QKeySequence(), QStringLiteral("PvCloudViewMenu_PAction_OpenFolder"));
    // Has to follow the entries above: it sets the icons of the download, edit and app centre
    // entries without a null test.
    updateSkin();
}

void PvCloudViewMenu::updateSkin()
{
    const QSize size(dpiScaled(16), dpiScaled(16));
    m_downloadRow->setIcon(QStringLiteral("download"), size);
    m_editAction->setIcon(menuIcon(QStringLiteral("bEdit")));
    m_appCenterAction->setIcon(menuIcon(QStringLiteral("bAppCenter")));
    if (m_viewAction)
        m_viewAction->setIcon(menuIcon(QStringLiteral("view")));
    if (m_openFolderAction)
        m_openFolderAction->setIcon(menuIcon(QStringLiteral("picFolder")));
    PhotoMenu::updateSkin();
}

void PvCloudViewMenu::showEvent(QShowEvent *event)
{
    prepareShow();
    PvCommonMenu::showEvent(event);
}

void PvCloudViewMenu::prepareShow()
{
    const QStringList selected = m_services.topBar.host.selectedFiles();
    // The first entry can be a cloud file id instead of a path, as view() reads it; unless the
    // text names a regular file on disk, there is no folder to open and the entry hides.
    if (m_openFolderAction)
        m_openFolderAction->setVisible(!selected.isEmpty() && QFileInfo(selected.first()).isFile());
    m_downloadRow->setText(selected.size() < 2 ? tr("download") : tr("batch download"));
}

void PvCloudViewMenu::onTriggered(QAction *action)
{
    QString label;
    if (action == m_downloadAction) {
        // The click is reported even when download() ends early, for instance because the user
        // cancelled the folder choice.
        download();
        label = QStringLiteral("download");
    } else if (action == m_viewAction) {
        if (!view())
            return;
        label = QStringLiteral("preview");
    } else if (action == m_editAction) {
        m_services.host.openWithTool(QStringLiteral("edit"), QStringLiteral("album_rightclick"));
        label = QStringLiteral("edit");
    } else if (action == m_appCenterAction) {
        // This entry and the folder one add just their label here; they were built with the
        // controller's commands 60 and 48.
        label = QStringLiteral("appCenter");
    } else if (action == m_openFolderAction) {
        label = QStringLiteral("location");
    }
    if (label.isEmpty())
        return;
    TopMenuHost &host = m_services.topBar.host;
    host.reportRightClick(QStringLiteral("click"), host.sourceName(QString()), label);
}

void PvCloudViewMenu::download()
{
    TopMenuHost &host = m_services.topBar.host;
    const QList<CloudDownloadEntry> pictures = host.selectedCloudPictures();
    if (pictures.isEmpty()) {
        host.showTip(tr("please you select the pictures"), true);
        return;
    }
    // The limit itself still passes: 2000 pictures go on to the folder choice, 2001 get the tip.
    if (pictures.size() > kMaxDownload) {
        host.showTip(tr("Batch download limit exceeded"), true);
        return;
    }
    // Looked up at the first download and kept from then on. The folder the user picks is not
    // stored, so the next dialog starts from the downloads folder again.
    if (m_downloadsFolder.isEmpty())
        m_downloadsFolder = m_services.topBar.folders.downloadsFolder();
    const QString folder = m_services.topBar.folders.existingDirectory(
        host.mainWindow(), tr("download"), m_downloadsFolder);
    if (!folder.isEmpty())
        m_services.host.downloadCloudFiles(pictures, folder);
}

// False when nothing is selected: the choice then counts as not made.
bool PvCloudViewMenu::view()
{
    const QStringList selected = m_services.topBar.host.selectedFiles();
    if (selected.isEmpty())
        return false;
    bool isId = false;
    // Text such as "12345" parses as an id and is opened. A path fails to parse, so nothing opens,
    // yet the choice still counts as made.
    const qint64 id = selected.first().toLongLong(&isId, 10);
    if (isId)
        m_services.host.openCloudFile(id);
    return true;
}
