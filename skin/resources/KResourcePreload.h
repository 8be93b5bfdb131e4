#pragma once

#include "skin/resources/IconImages.h"
#include "skin/resources/PreloadItem.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QThread>
#include <QVector>
#include <QWaitCondition>
#include <atomic>
#include <chrono>
#include <functional>

// Renders the icons of the first window's title bar and browser on a thread of its own right
// after start-up, so the first paint finds them ready instead of rendering them on the GUI
// thread. The worker renders images (pixmaps belong to the GUI thread); the loader turns them
// into icons when it hands them out.
//
// One run per worker: the loader drops its worker when the skin changes, so the maps never
// outlive the skin they were rendered for. The GUI thread reads the maps; the worker writes them
// under the map lock until it sets the done flag, and never after.
class KResourcePreload : public QObject
{
public:
    // Renders one queued icon from its folder (":/" or ":/<skin>/") in the colour role given.
    using Render = std::function<IconImages(const QString &folder, const PreloadItem &item,
                                            const QString &role)>;

    static constexpr std::chrono::milliseconds kDefaultWaitQuantum { 5000 };

    explicit KResourcePreload(Render render,
                              std::chrono::milliseconds waitQuantum = kDefaultWaitQuantum);
    // Blocks until a started run has finished, logging every wait quantum that passes first.
    ~KResourcePreload() override;

    KResourcePreload(const KResourcePreload &) = delete;
    KResourcePreload &operator=(const KResourcePreload &) = delete;

    // Queues the fixed list for the skin and starts the run. A worker runs once: later calls
    // do nothing.
    void startPreload(const QString &skin);

    bool isDone() const { return m_done.load(); }

    // The rendered icon of that name from the skin map or the built-in map; null when the
    // worker has not rendered it (yet). GUI thread.
    IconImages skinIcon(const QString &name) const;
    IconImages defaultIcon(const QString &name) const;

private:
    using IconMap = QMap<PreloadItem, IconImages>;

    void fillPreloadList();
    void run();
    void renderQueue();
    void markDone();
    void waitForDone();
    IconImages find(const IconMap &map, const QString &name) const;

    QSharedPointer<QThread> m_thread;
    std::atomic<bool> m_done { false };
    std::atomic<bool> m_started { false };
    QWaitCondition m_doneCondition;
    QMutex m_doneLock;
    QVector<PreloadItem> m_queue;
    IconMap m_defaultIcons;
    IconMap m_skinIcons;
    QString m_skin;
    Render m_render;
    mutable QMutex m_mapLock;
    std::chrono::milliseconds m_waitQuantum;
};
