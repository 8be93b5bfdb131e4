/*
 * Finds installed plug-in files, resolves dependencies and loads plug-ins one at a time, and owns
 * the app list built from one of them. Construction loads the list from disk or the built-in copy;
 * start then requests a newer one if that is pending. requestPlugin appends to m_queue,
 * startPluginLoad handles the entry named in m_currentPlugin, and success and failure both end in
 * finishLoad, which signals the result and starts the next entry. When the loaded plug-in is the
 * list itself, the tables are reloaded first. Paths, records and dependencies stay cached until a
 * load succeeds.
 */
#include "app/plugins/PhotoPluginManager.h"

#include "foundation/core/LogFacade.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/services/ShellAccess.h"
#include "foundation/settings/PSettings.h"
#include "platform/probes/PlatformProbes.h"
#include "platform/suite/KPluginConfig.h"
#include "platform/suite/KPluginLoader.h"
#include "platform/suite/SuiteFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>

// Q_INIT_RESOURCE names a function of the global namespace, so it cannot live in a namespace.
static void initAppListResources()
{
    Q_INIT_RESOURCE(applist);
}

namespace {

const QString kBuiltInAppList = QStringLiteral(":/applist/photoapplist.cfg");
// Automatic plug-ins are fetched at most once in this many seconds.
constexpr qint64 kAutoPluginSpacing = 7200;

// The order matters: pluginFilePath takes the first host that has the plug-in, so the photo host
// goes before the others.
const QStringList &pluginHosts()
{
    static const QStringList hosts { kpluginconfig::kPhotoHost, kpluginconfig::kSorrelHost,
                                     kpluginconfig::kOvraHost, kpluginconfig::kPresentationHost,
                                     kpluginconfig::kSpreadsheetHost };
    return hosts;
}

} // namespace

// finishLoad and pluginDownLoadStatusChange compare against this name to send the list's status
// through its own signals.
const QString PhotoPluginManager::kAppListPlugin = QStringLiteral("photoapplist");
const QString PhotoPluginManager::kAppListFile = QStringLiteral("photoapplist.cfg");

PhotoPluginManager::PhotoPluginManager(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    // Queued connections can carry the status only once its type is registered.
    qRegisterMetaType<PhotoPluginStatus>();
    checkOwnVersion();
    loadAppList(resolveAppListPath());
}

// Stopping cuts the loader's connections, so it cannot signal a destroyed manager while it waits
// for its deferred deletion.
PhotoPluginManager::~PhotoPluginManager()
{
    setStopped(true);
}

QString PhotoPluginManager::ownPluginVersion()
{
    return isModuleInsideInstallRoot() ? pluginFileVersion() : pluginVersionFromPath();
}

// Marks the list for an update when the stored version is empty or differs in any way, a lower
// version included. Without an own version or settings there is nothing to compare, and the flag
// stays as it is.
void PhotoPluginManager::checkOwnVersion()
{
    if (m_services.ownVersion.isEmpty() || !m_services.shell || !m_services.shell->settings())
        return;
    const QString last = m_services.shell->settings()->lastPluginVersion();
    if (last.isEmpty() || last != m_services.ownVersion)
        m_appListUpdatePending = true;
}

void PhotoPluginManager::start(int)
{
    if (m_appListUpdatePending)
        requestPlugin(kAppListPlugin, true);
    // Cleared after the request, which can finish at once and raise the flag again through
    // resolveAppListPath. The signal below is sent whether or not a request was made.
    m_appListUpdatePending = false;
    emit downloadServerConnected();
}

// Stopping is final: passing false does nothing, and requestPlugin ignores calls from then on.
// Waiting entries are discarded without a status signal.
void PhotoPluginManager::setStopped(bool stop)
{
    if (!stop)
        return;
    m_stopped = true;
    m_currentPlugin.clear();
    m_queue.clear();
    dropLoader();
}

void PhotoPluginManager::dropLoader()
{
    if (!m_loader)
        return;
    m_loader->disconnect();
    disconnect(m_loader, nullptr, this, nullptr);
    // Deletion is deferred because this can run inside one of the loader's own signals, and the
    // loader must survive until that emit returns.
    m_loader->deleteLater();
    m_loader = nullptr;
}

// Looks up the installed list and returns an empty path when there is none, which selects the
// built-in copy. It also sets m_builtInAppList afresh, so call it before loadAppList, whose parse
// can raise the flag again.
QString PhotoPluginManager::resolveAppListPath()
{
    QString path = pluginFilePath(kAppListPlugin, kAppListFile);
    if (!QFileInfo(path).isFile()) {
        m_appListUpdatePending = true;
        path.clear();
    }
    // A list that moved or disappeared since the last load needs an update too. The first call has
    // no earlier path to compare with.
    if (!m_appListPath.isEmpty() && m_appListPath != path)
        m_appListUpdatePending = true;
    m_appListPath = path;
    m_builtInAppList = path.isEmpty();
    return path;
}

void PhotoPluginManager::loadAppList(const QString &path)
{
    m_appListPath = path;
    // The built-in list brings its resources itself; an empty path names no folder.
    if (m_services.shell && !path.isEmpty())
        m_services.shell->loadAppListResources(QFileInfo(path).absolutePath());
    parseAppListInfo();
    PSettings *settings = m_services.shell ? m_services.shell->settings() : nullptr;
    if (settings) {
        // The null out asks only whether the list has the entry, so each new list switches these
        // features on or off.
        settings->setEnablePhotoPrint(getAppInfo(QStringLiteral("PhotoPrint"), nullptr));
        settings->setEnableErasePen(getAppInfo(QStringLiteral("ErasePen"), nullptr));
    }
}

void PhotoPluginManager::parseAppListInfo()
{
    QByteArray document;
    QFile file(m_appListPath);
    if (!m_appListPath.isEmpty() && file.open(QIODevice::ReadOnly))
        document = file.readAll();
    // A file that is missing, unreadable or empty falls back to the built-in list. A file with
    // content that is not JSON does not, and leaves the tables empty.
    if (!document.isEmpty()) {
        logWriteFmt(2, "", 0, "PhotoPluginManager::parseAppListInfo", "photo",
                    "use applist, path is : %s", qUtf8Printable(m_appListPath), kLogEnd);
        const QString installed = installedPluginVersion(kAppListPlugin);
        // Must come before parse, which takes the document's own version only while the list
        // version is empty.
        if (!installed.isEmpty())
            m_appList.setAppListVersion(installed);
    } else {
        document = builtInAppList();
        // Raised even if a path was found but could not be read; checkAutoPlugins uses the flag to
        // try the file again.
        m_builtInAppList = true;
        logWriteFmt(2, "", 0, "PhotoPluginManager::parseAppListInfo", "photo", "use local applist",
                    kLogEnd);
    }
    m_appList.parse(
        document, [this](const QString &pluginName) { return installedPluginVersion(pluginName); },
        isWindowsXP());
}

QByteArray PhotoPluginManager::builtInAppList()
{
    // The static registers the bundle once per process, however often the list is parsed again.
    static const bool bundleRegistered
        = QResource::registerResource(muiResourcePath(QStringLiteral("applistres.rcc")));
    Q_UNUSED(bundleRegistered)
    initAppListResources();
    QFile file(kBuiltInAppList);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool PhotoPluginManager::getAppInfo(const QString &name, PhotoAppInfo *out) const
{
    return m_appList.getAppInfo(name, out);
}

// An empty menu triggers another parse of the current path, which replaces all other tables as
// well. A list that really has no such menu is parsed again on each call.
void PhotoPluginManager::multiMenuAConfig(QVector<PhotoMenuCfgItem> &out)
{
    if (m_appList.menuA().isEmpty())
        parseAppListInfo();
    out = m_appList.menuA();
}

void PhotoPluginManager::multiMenuBConfig(QVector<PhotoMenuCfgItem> &out)
{
    if (m_appList.menuB().isEmpty())
        parseAppListInfo();
    out = m_appList.menuB();
}

bool PhotoPluginManager::findPluginEntry(const QString &pluginName, PhotoCodecPluginInfo *out) const
{
    return m_appList.findPluginEntry(pluginName, out);
}

bool PhotoPluginManager::shellExtInfo(const QString &pluginName, ShellExtPluginInfo *out) const
{
    return m_appList.shellExtInfo(pluginName, out);
}

// Returns the native path of a plug-in's file, or an empty string. Only paths that were found are
// cached, so a plug-in installed later is found without clearing anything.
QString PhotoPluginManager::pluginFilePath(const QString &pluginName, const QString &fileName)
{
    const QPair<QString, QString> key(pluginName, fileName);
    {
        // The read lock must end with this block: taking the write lock below while still holding
        // it would deadlock.
        QReadLocker locker(&m_lock);
        const auto it = m_pathCache.constFind(key);
        // A cached path whose file has since gone is ignored, and the search below can replace it.
        if (it != m_pathCache.constEnd() && QFileInfo(it.value()).isFile())
            return it.value();
    }
    QString folder;
    for (const QString &host : pluginHosts()) {
        if (kpluginconfig::hasPlugin(m_services.addonsFolder, pluginName, &folder, host))
            break;
        // Reset so that an empty folder after the loop means no host has the plug-in.
        folder.clear();
    }
    if (folder.isEmpty())
        return QString();
    const QString path = QDir::toNativeSeparators(folder + QDir::separator() + fileName);
    // Once a host has the plug-in, a file missing from its folder ends the search; later hosts are
    // not tried.
    if (!QFileInfo(path).isFile())
        return QString();
    QWriteLocker locker(&m_lock);
    m_pathCache.insert(key, path);
    return path;
}

QString PhotoPluginManager::pluginDllPath(const QString &pluginName)
{
    return pluginFilePath(pluginName, platform::suiteFileName(pluginName + QStringLiteral(".dll")));
}

// Fetches the store's record, asking under the photo host only, while pluginFilePath tries five
// hosts. Failures are not cached, so the next call asks the store again. out must not be null.
bool PhotoPluginManager::attribute(const QString &pluginName, KPluginManager::Attribute *out)
{
    const auto it = m_attributeCache.constFind(pluginName);
    if (it != m_attributeCache.constEnd()) {
        *out = it.value();
        return true;
    }
    if (!m_services.store
        || !m_services.store->getPluginAttrByHost(kpluginconfig::kPhotoHost, pluginName, out,
                                                  nullptr))
        return false;
    m_attributeCache.insert(pluginName, *out);
    return true;
}

QString PhotoPluginManager::installedPluginVersion(const QString &pluginName)
{
    KPluginManager::Attribute record;
    return attribute(pluginName, &record) ? record.version : QString();
}

// Returns direct and indirect dependencies once each, without the plug-in itself. If A needs "B;C"
// and B needs C, the walk adds B, then C below B, and skips C on returning to A, giving B, C. An
// empty result is cached as well.
QStringList PhotoPluginManager::pluginDependencies(const QString &pluginName)
{
    const auto it = m_dependencyCache.constFind(pluginName);
    if (it != m_dependencyCache.constEnd())
        return it.value();
    QSet<QString> onPath { pluginName };
    QStringList found;
    collectDependencies(pluginName, onPath, found);
    m_dependencyCache.insert(pluginName, found);
    return found;
}

// Walks depth first and adds a plug-in before its own dependencies. onPath holds only the chain
// from the root to here, while found holds everything reached, so a plug-in shared by two branches
// is skipped silently and only a real loop is logged.
void PhotoPluginManager::collectDependencies(const QString &pluginName, QSet<QString> &onPath,
                                             QStringList &found)
{
    KPluginManager::Attribute record;
    if (!attribute(pluginName, &record))
        return;
    const QStringList direct = record.dependencies.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &dependency : direct) {
        // The store's records should form no cycle; one that does is cut where it closes, so
        // the resolution ends with every plug-in that can be reached.
        if (onPath.contains(dependency)) {
            logWriteFmt(2, "", 0, "PhotoPluginManager::pluginDependencies", "photo",
                        "dependency cycle cut[plugin:%s][dependency:%s]",
                        qUtf8Printable(pluginName), qUtf8Printable(dependency), kLogEnd);
            continue;
        }
        if (found.contains(dependency))
            continue;
        found.append(dependency);
        onPath.insert(dependency);
        collectDependencies(dependency, onPath, found);
        // Leaving the branch takes the name off the chain; kept there, a later sibling that shares
        // it would be logged as a cycle.
        onPath.remove(dependency);
    }
}

void PhotoPluginManager::requestPlugin(const QString &pluginName, bool)
{
    if (m_stopped)
        return;
    // The running plug-in stays in the queue until finishLoad, so this check also catches a repeat
    // request for it.
    for (const QueuedPlugin &queued : qAsConst(m_queue)) {
        if (queued.name == pluginName)
            return;
    }
    const QStringList dependencies = pluginDependencies(pluginName);
    // Queued before it starts, because the load can finish inside startPluginLoad and finishLoad
    // then has to find the entry to remove.
    m_queue.append({ pluginName, dependencies });
    if (m_currentPlugin.isEmpty())
        startPluginLoad(pluginName, dependencies);
}

void PhotoPluginManager::startPluginLoad(const QString &name, const QStringList &dependencies)
{
    // Set first, since both result handlers take the plug-in's name from here, even when they are
    // called directly below.
    m_currentPlugin = name;
    if (!m_services.store) {
        pluginDownLoadFailed();
        return;
    }
    m_loader = new KPluginLoader(*m_services.store, this, name, name);
    // A plug-in already on the disk counts as a success without any download, so no signal needs
    // connecting.
    if (m_loader->checkPluginIsInLocal()) {
        pluginDownLoadSuccess(true);
        return;
    }
    if (!dependencies.isEmpty())
        m_loader->setDependPlugin(dependencies);
    connect(m_loader, &KPluginLoader::pluginLoadFailed, this,
            &PhotoPluginManager::pluginDownLoadFailed);
    // The direct connection runs the handler inside the loader's emit, and the loader as context
    // ends the connection when it is deleted.
    connect(
        m_loader, &KPluginLoader::pluginLoadSuccess, m_loader,
        [this] { pluginDownLoadSuccess(false); }, Qt::DirectConnection);
    connect(m_loader, &KPluginLoader::loadProgress, this,
            &PhotoPluginManager::pluginDownLoadStatusChange);
    m_loader->load(1);
}

void PhotoPluginManager::pluginDownLoadSuccess(bool)
{
    logWriteFmt(2, "", 0, "PhotoPluginManager::pluginDownLoadSuccess", "photo",
                "downloadRelatedOvraPlugin:[%s] success", qUtf8Printable(m_currentPlugin), kLogEnd);
    PhotoPluginStatus status;
    status.progress = 100.0;
    status.pluginName = m_currentPlugin;
    status.status = PhotoPluginStatus::PluginLoaded;
    // Read now, because finishLoad drops the loader before it sends the status.
    if (m_loader)
        status.pluginPath = QDir::toNativeSeparators(m_loader->pluginDirPath());
    // The installed copy may have changed: what was remembered of it may describe the old one.
    clearPluginCaches();
    // Comes after the caches are cleared, because a reload of the list looks up its path and
    // version again.
    finishLoad(status);
}

void PhotoPluginManager::pluginDownLoadFailed()
{
    logWriteFmt(2, "", 0, "PhotoPluginManager::pluginDownLoadFailed", "photo",
                "downloadRelatedOvraPlugin:[%s] failed", qUtf8Printable(m_currentPlugin), kLogEnd);
    if (m_loader && !m_loader->errorText().isEmpty())
        logWriteFmt(2, "", 0, "PhotoPluginManager::pluginDownLoadFailed", "photo",
                    "load refused[reason:%s]", qUtf8Printable(m_loader->errorText()), kLogEnd);
    // Progress is 100 here too, so only the status tells failure from success. The caches stay, as
    // nothing new was installed.
    PhotoPluginStatus status;
    status.progress = 100.0;
    status.pluginName = m_currentPlugin;
    status.status = PhotoPluginStatus::PluginLoadFailed;
    finishLoad(status);
}

// Takes the entry off the queue before signalling, so a receiver may request the same plug-in
// again.
void PhotoPluginManager::finishLoad(const PhotoPluginStatus &status)
{
    for (int i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).name == status.pluginName) {
            m_queue.removeAt(i);
            break;
        }
    }
    dropLoader();
    if (status.pluginName != kAppListPlugin) {
        emit pluginControlStatusChanged(status);
    } else {
        if (status.status == PhotoPluginStatus::PluginLoaded) {
            // The tables are reloaded before either signal, so receivers read the new list. A
            // failed update keeps the old one and sends only the status.
            loadAppList(resolveAppListPath());
            emit plgApplistUpdated();
        }
        emit plgApplistStatusChanged(status);
    }
    // Cleared only after the signals: a request made by a receiver is then queued instead of
    // starting a second load. If a receiver stopped the manager, the queue is empty and nothing
    // follows.
    m_currentPlugin.clear();
    if (!m_queue.isEmpty())
        startPluginLoad(m_queue.first().name, m_queue.first().dependencies);
}

void PhotoPluginManager::pluginDownLoadStatusChange(double fraction)
{
    PhotoPluginStatus status;
    // The loader reports a fraction, so 0.25 becomes 25.0.
    status.progress = fraction * 100.0;
    status.pluginName = m_currentPlugin;
    status.status = PhotoPluginStatus::PluginLoading;
    if (m_currentPlugin == kAppListPlugin)
        emit plgApplistStatusChanged(status);
    else
        emit pluginControlStatusChanged(status);
}

// Drops all three caches together, because the dependency lists are derived from the cached
// records.
void PhotoPluginManager::clearPluginCaches()
{
    {
        QWriteLocker locker(&m_lock);
        m_pathCache.clear();
    }
    m_attributeCache.clear();
    m_dependencyCache.clear();
}

QDateTime PhotoPluginManager::now() const
{
    return m_services.clock ? m_services.clock() : QDateTime::currentDateTime();
}

// Requests every automatic plug-in of the list. A forced or first call also tests the spacing and
// the list's source, and may return without any request.
void PhotoPluginManager::checkAutoPlugins(bool force)
{
    if (force || m_firstAutoCheck) {
        m_firstAutoCheck = false;
        const QDateTime current = now();
        PSettings *settings = m_services.shell ? m_services.shell->settings() : nullptr;
        const qint64 lastSeconds = settings ? settings->autoPluginUpdateTime().toLongLong() : 0;
        // With 10000 saved, a check at 15000 gives 5000 and stops, while one at 17200 gives 7200
        // and goes on. A negative result, after the clock was set back, goes on too. A missing or
        // unreadable time counts as 0.
        const qint64 elapsed = QDateTime::fromSecsSinceEpoch(lastSeconds).secsTo(current);
        // An installed list may have appeared since the last load, so it is looked up again before
        // the built-in one ends the check.
        if (m_builtInAppList)
            loadAppList(resolveAppListPath());
        if ((elapsed >= 0 && elapsed < kAutoPluginSpacing) || m_builtInAppList)
            return;
        // An empty table leaves the saved time alone, so a list that brings plug-ins later does
        // not have to wait.
        if (settings && !m_appList.autoPlugins().isEmpty())
            settings->setAutoPluginUpdateTime(QString::number(current.toSecsSinceEpoch()));
    }
    // The loop needs its own copy: requestPlugin can finish at once and reload the list, and
    // autoPlugins returns a new map on each call.
    const QMap<QString, PhotoAutoPluginInfo> plugins = m_appList.autoPlugins();
    for (auto it = plugins.constBegin(); it != plugins.constEnd(); ++it)
        requestPlugin(it.key(), true);
}
