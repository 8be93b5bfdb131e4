/*
 * Loads the search add-on, keeps its create and destroy functions, and hands out search handlers
 * that work through them. loadAddon has to succeed before createSearch returns anything, unless
 * both functions were given to the constructor. sharedInstance makes the one manager for the
 * process, tries the load once and ties the manager to the application object. The state of the
 * cloud service is passed through from an object the manager only refers to.
 */
#include "system/search/PEverythingMgr.h"

#include "foundation/core/LogFacade.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/launch/InstallLookup.h"
#include "foundation/launch/LaunchVerify.h"
#include "platform/process/TrustedPlace.h"
#include "platform/search/SystemctlServiceState.h"
#include "system/search/EverythingQuery.h"
#include "system/search/PEverythingSearchHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>

namespace {
const QString kCloudSyncUnit = QStringLiteral("zeruvodoviru.service");
} // namespace

struct PEverythingMgr::Private
{
    QString addonPath;
    // Held by reference, so the object given to the constructor must outlive the manager.
    const platform::UserServiceState &cloudService;
    CreateEngine create = nullptr;
    DestroyEngine destroy = nullptr;
    bool loaded = false;
};

PEverythingMgr::PEverythingMgr(const QString &addonPath,
                               const platform::UserServiceState &cloudService, QObject *parent)
    : QObject(parent)
    , d(new Private { addonPath, cloudService })
{
}

// With both functions given, the manager counts as loaded and loadAddon returns at once. With
// either one null, the empty path makes loadAddon return false.
PEverythingMgr::PEverythingMgr(CreateEngine create, DestroyEngine destroy,
                               const platform::UserServiceState &cloudService, QObject *parent)
    : QObject(parent)
    , d(new Private { QString(), cloudService, create, destroy, create && destroy })
{
}

PEverythingMgr::~PEverythingMgr() = default;

PEverythingMgr *PEverythingMgr::sharedInstance()
{
    static const platform::SystemctlServiceState userServices;
    // The initialiser runs once, even when several threads call at the same time. The QPointer
    // becomes null when the application deletes the manager, so a later call returns null instead
    // of a dangling pointer or a second manager.
    static QPointer<PEverythingMgr> shared = [] {
        auto *manager = new PEverythingMgr(installedAddonPath(), userServices);
        manager->loadAddon();
        if (QCoreApplication *application = QCoreApplication::instance()) {
            // The first call may come from any thread, and Qt does not allow a parent that lives
            // in another thread. The manager therefore moves to the application's thread before it
            // gets its parent.
            manager->moveToThread(application->thread());
            manager->setParent(application);
        }
        return QPointer<PEverythingMgr>(manager);
    }();
    return shared.data();
}

QString PEverythingMgr::installedAddonPath()
{
    const QString addons = suiteAddonsDir();
    return addons.isEmpty()
        ? QString()
        : QDir(addons).absoluteFilePath(QStringLiteral("everythingsearch/libeverythingsearch.so"));
}

bool PEverythingMgr::isTrustedAddon(const QString &path)
{
    // The tests stop at the first that fails: a path that normalises, an existing file, a place
    // under the install root, the platform's place test and last the hash list.
    const QString normalised = corvolite::normalisedLaunchPath(path);
    return !normalised.isEmpty() && QFileInfo(normalised).isFile()
        && corvolite::isUnderFolder(normalised, corvolite::installRoot(true))
        && platform::isInTrustedPlace(normalised) && corvolite::verifyByHashList(normalised);
}

bool PEverythingMgr::loadAddon()
{
    if (d->loaded)
        return true;
    if (d->addonPath.isEmpty() || !QFileInfo::exists(d->addonPath))
        return false;
    if (!isTrustedAddon(d->addonPath)) {
        logWriteFmt(1, "", 0, "PEverythingMgr::loadAddon", "photo", "add-on not trusted[path:%s]",
                    qUtf8Printable(d->addonPath), kLogEnd);
        return false;
    }
    // The verified file is the one loaded, not whatever the given path names by then.
    QLibrary library(corvolite::normalisedLaunchPath(d->addonPath));
    // The QLibrary object is local, but its destructor does not unload the library, so the
    // resolved functions stay usable after this method returns.
    if (!library.load()) {
        logWriteFmt(1, "", 0, "PEverythingMgr::loadAddon", "photo", "add-on not loaded[%s]",
                    qUtf8Printable(library.errorString()), kLogEnd);
        return false;
    }
    if (!d->create)
        d->create
            = reinterpret_cast<CreateEngine>(library.resolve("CreateKEverythingEngineHelper"));
    if (!d->destroy)
        d->destroy
            = reinterpret_cast<DestroyEngine>(library.resolve("DestroyKEverythingEngineHelper"));
    // One missing symbol is enough to leave the manager unloaded, and createSearch then returns
    // null. A later call goes through the load again.
    d->loaded = d->create && d->destroy;
    return d->loaded;
}

bool PEverythingMgr::isLoaded() const
{
    return d->loaded;
}

PEverythingSearchHandler *PEverythingMgr::createSearch(QObject *parent)
{
    if (!d->loaded)
        return nullptr;
    // Without a parent the handler belongs to the manager, so it is deleted with it at the latest.
    // The query is set before the search starts.
    auto *handler = new PEverythingSearchHandler(*this, parent ? parent : this);
    handler->setQuery(buildEverythingQuery());
    handler->search();
    return handler;
}

QObject *PEverythingMgr::createEngine() const
{
    return d->create ? d->create() : nullptr;
}

void PEverythingMgr::destroyEngine(QObject *engine) const
{
    // An engine goes back through the add-on's own function, the counterpart of the one that made
    // it. A null engine is ignored.
    if (d->destroy && engine)
        d->destroy(engine);
}

bool PEverythingMgr::isCloudServiceEnabled() const
{
    return d->cloudService.isEnabled(kCloudSyncUnit);
}
