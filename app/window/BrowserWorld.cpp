/*
 * Gathers the services the browsing view runs on and answers the view's calls by passing them to
 * the window's controller, the plugin manager or the menu bridge. The members refer to one another
 * and are constructed in the header's declaration order, so each must stay declared after those it
 * is built from. The view is made from services() and then handed back through setView, because
 * the bridge works with it. Once the controller is gone its calls are dropped, and the compress
 * tool's name falls back to a fixed one.
 */
#include "app/window/BrowserWorld.h"

#include "app/application/PhotoContext.h"
#include "app/application/PhotoSeams.h"
#include "app/application/PhotoSkinHost.h"
#include "app/controller/PMultiControl.h"
#include "app/plugins/PhotoPluginManager.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "platform/settings/SettingsStore.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "system/search/PEverythingMgr.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QWidget>

BrowserWorld::BrowserWorld(PhotoContext &context, PMultiControl *controller,
                           const LoginState *login, CloudAlbumService &cloud)
    : m_context(context)
    , m_thumbnailService(m_thumbnails, cloud, context.uploads(), login)
    , m_controller(controller)
    , m_clipboard(*QApplication::clipboard())
    , m_entries(platform::EntryControl::fromFile(entryControlPath(context.settingsStore())))
    , m_bridge(context, controller, cloud)
    , m_menus { m_bridge,           context.seams().trash(),
                m_clipboard,        m_folders,
                context.settings(), m_bridge,
                m_entries,          m_bridge,
                &m_pictureFiles }
    , m_toolbar { m_panelSkin, m_panelEvents, m_folders, context.settings() }
    , m_cloudClient(*PSorrelIpcClient::instance())
    , m_services { context.formats(), cloud, login ? *login : m_nobody,
                   m_thumbnails,      *this, &m_menus }
{
    // Several of these pointers lead to this object's own members, so a copied or moved
    // BrowserWorld would still point into the old one.
    m_services.thumbnailService = &m_thumbnailService;
    m_services.localFiles = &m_localFiles;
    m_services.settings = &context.settings();
    m_services.addPictures = &m_addPictures;
    m_services.tools = this;
    m_services.cloudClient = &m_cloudClient;
    m_services.search = PEverythingMgr::sharedInstance();
    m_services.toolbar = &m_toolbar;
    // The recent page needs all three parts; if one is missing, the recent pointer is not set
    // here.
    if (controller && context.classifier() && context.uploads()) {
        m_recentPage.emplace(RecentPageServices { *controller->recentFilesList(),
                                                  *context.classifier(), *context.uploads() });
        m_services.recent = &*m_recentPage;
    }
    m_services.skinTable = context.skin().skinTable();
    m_services.pictures = context.skin().skinResourceLoader();
}

QString BrowserWorld::entryControlPath(const platform::SettingsStore &store)
{
    using platform::SettingsScope;
    // The user's value wins, and the system-wide one is read only when it is empty. A root of
    // /opt/suite gives /opt/suite/corebin/entrycontrol.json.
    const QString key = QStringLiteral("6.0/Common/InstallRoot");
    QString root = store.value(SettingsScope::User, key).toString();
    if (root.isEmpty())
        root = store.value(SettingsScope::System, key).toString();
    // An empty root must not reach QDir, which would make the path relative to the current
    // directory.
    return root.isEmpty() ? QString()
                          : QDir(root).filePath(QStringLiteral("corebin/entrycontrol.json"));
}

void BrowserWorld::onDelayInit()
{
    if (m_controller)
        m_controller->onDelayInit();
}

void BrowserWorld::openPicture(const QString &path)
{
    if (m_controller)
        m_controller->openPicture(path);
}

QString BrowserWorld::compressToolName() const
{
    return m_controller ? m_controller->compressToolName() : QStringLiteral("Pic Compress");
}

void BrowserWorld::refreshPicInfo(const QString &path)
{
    if (m_controller)
        m_controller->refreshPicInfo(path);
}

void BrowserWorld::triggerSaveAs(bool single)
{
    if (m_controller)
        m_controller->triggerSaveAs(single);
}

bool BrowserWorld::appInfo(const QString &name, PhotoAppInfo *out)
{
    // Goes to the context's plugin manager, so it works without a controller. With no manager it
    // returns false and leaves out untouched.
    const PhotoPluginManager *plugins = m_context.pluginManager();
    return plugins && plugins->getAppInfo(name, out);
}

void BrowserWorld::launchApp(const PhotoAppInfo &entry, const QString &source,
                             const QStringList &files, int sourceCode)
{
    if (m_controller)
        m_controller->launchApp(entry, source, files, sourceCode);
}

void BrowserWorld::setView(PvMultiPhotoView *view)
{
    m_bridge.setView(view);
}
