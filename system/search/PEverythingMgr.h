#pragma once

#include <QObject>
#include <memory>

class PEverythingSearchHandler;

namespace platform {
class UserServiceState;
}

// The search add-on of the process: the library "libeverythingsearch.so" in the suite's add-on
// folder "everythingsearch", loaded once and only after it passed the launch verification (it lies
// in the install tree, in a place no other user can change, and its digest is on the install
// tree's trusted list). Its two entry points make and destroy engine objects, which the search
// handlers drive. Lives on the application's thread.
class PEverythingMgr : public QObject
{
    Q_OBJECT

public:
    using CreateEngine = QObject *(*)();
    using DestroyEngine = void (*)(QObject *);

    // The add-on at addonPath is loaded by loadAddon().
    PEverythingMgr(const QString &addonPath, const platform::UserServiceState &cloudService,
                   QObject *parent = nullptr);
    // Entry points that are already resolved count as a loaded add-on.
    PEverythingMgr(CreateEngine create, DestroyEngine destroy,
                   const platform::UserServiceState &cloudService, QObject *parent = nullptr);
    ~PEverythingMgr() override;

    // Made on the first call with the installed add-on and the user's service manager, owned by
    // the application object; null once that is gone.
    static PEverythingMgr *sharedInstance();
    // "everythingsearch/libeverythingsearch.so" in the suite's add-on folder; empty without an
    // install root.
    static QString installedAddonPath();
    static bool isTrustedAddon(const QString &path);

    // Once: a later call after a success does nothing.
    bool loadAddon();
    bool isLoaded() const;
    // Null when the add-on is not loaded; otherwise a handler (owned by parent, or by the manager
    // without one) already searching for the picture query.
    PEverythingSearchHandler *createSearch(QObject *parent = nullptr);

    QObject *createEngine() const;
    void destroyEngine(QObject *engine) const;
    // Whether the suite's cloud-sync service starts with the session.
    bool isCloudServiceEnabled() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
