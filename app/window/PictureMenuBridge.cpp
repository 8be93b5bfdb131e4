/*
 * Forwards each request of the picture menus to whatever carries it out: the window's controller,
 * the browsing view, the cloud service, or the plug-in manager and usage events, both fetched from
 * the context at each call. The context and the cloud service are held as references and must
 * outlive the bridge, while the controller and the view are QPointers that turn null when those
 * objects are destroyed. Calls made on a controller, view, plug-in manager or event sink follow a
 * null test, so without one the request does nothing or returns null, false or an empty list.
 */
#include "app/window/PictureMenuBridge.h"

#include "account/usage/PhotoUsageEvents.h"
#include "app/application/PhotoContext.h"
#include "app/controller/PMultiControl.h"
#include "app/plugins/PhotoPluginManager.h"
#include "app/titlebar/PvSetDesktopMenu.h"
#include "browser/view/PvMultiPhotoView.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/helpers/PhotoMenuCfgItem.h"

#include <QWidget>

PictureMenuBridge::PictureMenuBridge(PhotoContext &context, PMultiControl *controller,
                                     CloudAlbumService &cloud)
    : m_context(context)
    , m_controller(controller)
    , m_cloud(cloud)
{
}

void PictureMenuBridge::setView(PvMultiPhotoView *view)
{
    // Passing null is allowed and turns openEditor and openWithTool back into calls without
    // effect.
    m_view = view;
}

void PictureMenuBridge::viewPicture(const QString &path)
{
    // An empty path is dropped as quietly as a missing controller; launchApp, by contrast, hands
    // its file list on even when that is empty.
    if (m_controller && !path.isEmpty())
        m_controller->openPicture(path);
}

void PictureMenuBridge::openEditor(const QString &path, const QString &source)
{
    if (m_view)
        m_view->openEditor(path, source);
}

void PictureMenuBridge::launchApp(const PhotoAppInfo &entry, const QString &source,
                                  const QStringList &files)
{
    if (m_controller)
        m_controller->launchApp(entry, source, files, 0);
}

PCommand *PictureMenuBridge::command(int id)
{
    return m_controller ? m_controller->commandById(id) : nullptr;
}

QVector<PhotoMenuCfgItem> PictureMenuBridge::menuEntries(bool multiple)
{
    QVector<PhotoMenuCfgItem> entries;
    if (PhotoPluginManager *plugins = m_context.pluginManager()) {
        if (multiple)
            plugins->multiMenuBConfig(entries);
        else
            plugins->multiMenuAConfig(entries);
    }
    return entries;
}

bool PictureMenuBridge::appInfo(const QString &name, PhotoAppInfo *out)
{
    PhotoPluginManager *plugins = m_context.pluginManager();
    // Without a plug-in manager the && stops before the lookup and out stays untouched, so a
    // caller has to check the result before reading it.
    return plugins && plugins->getAppInfo(name, out);
}

void PictureMenuBridge::openWithTool(const QString &tool, const QString &source)
{
    if (m_view)
        m_view->openWithTool(tool, source);
}

void PictureMenuBridge::openCloudFile(qint64 fileId)
{
    m_cloud.openCloudFileBySorrel(fileId);
}

void PictureMenuBridge::downloadCloudFiles(const QList<CloudDownloadEntry> &pictures,
                                           const QString &folder)
{
    m_cloud.downloadCloudFiles(pictures, folder);
}

// The same placements as the window menu's, run by the window's controller; it opens to the
// right of the picture menu.
PhotoMenu *PictureMenuBridge::makeWallpaperMenu(QWidget *parent)
{
    TitleMenuServices services(m_context.settings(), m_context.skin());
    services.events = m_context.usageEvents();
    services.plugins = m_context.pluginManager();
    // The menu gets a plain pointer taken from the QPointer at this moment, which is null if the
    // controller is already gone.
    auto *menu = new PvSetDesktopMenu(services, m_controller.data(), parent);
    menu->setAttachedToParent(true);
    return menu;
}

bool PictureMenuBridge::remove(const QList<qint64> &ids, bool isFile)
{
    return m_cloud.remove(ids, isFile);
}

QString PictureMenuBridge::albumRemovePhoto(qint64 albumId, const QList<qint64> &ids,
                                            bool deletePhoto)
{
    return m_cloud.albumRemovePhoto(albumId, ids, deletePhoto);
}

void PictureMenuBridge::reportWindowPopup(const QString &location, const QString &action)
{
    if (PhotoUsageEvents *events = m_context.usageEvents())
        events->reportWindowPopup(location, action);
}
