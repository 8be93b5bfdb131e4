/*
 * Renders a fixed list of icons on one background thread while lookups read whatever is ready.
 * startPreload fills the queue before the thread exists, run renders item by item into the skin
 * map or the built-in map, and markDone ends the run by setting the flag and waking a waiting
 * destructor. The map lock guards the maps while the worker still writes; the done lock and its
 * condition serve only the end of the run.
 */
#include "skin/resources/KResourcePreload.h"

#include "foundation/core/LogFacade.h"
#include "platform/suite/DpiScale.h"
#include "skin/resources/IconStyle.h"

namespace {

const QString kPreloadRole = QStringLiteral("zq-icon-primary");

QSize designSize(int width, int height)
{
    return QSize(dpiScaled(width), dpiScaled(height));
}

} // namespace

KResourcePreload::KResourcePreload(Render render, std::chrono::milliseconds waitQuantum)
    : m_render(std::move(render))
    , m_waitQuantum(waitQuantum)
{
}

KResourcePreload::~KResourcePreload()
{
    // This returns at once when the thread has not reached run yet. The thread wait after it
    // covers that case, and also keeps the members alive until the worker has left markDone.
    waitForDone();
    if (m_thread)
        m_thread->wait();
}

void KResourcePreload::startPreload(const QString &skin)
{
    if (m_thread)
        return;
    m_skin = skin;
    // The queue must be complete before the thread starts, because the worker walks it without a
    // lock.
    fillPreloadList();
    {
        QMutexLocker lock(&m_doneLock);
        m_done = false;
    }
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->start(QThread::InheritPriority);
}

void KResourcePreload::fillPreloadList()
{
    const QString &own = m_skin;
    const QString none;
    m_queue = {
        { own, QStringLiteral("logo"), designSize(24, 24), 4 },
        { none, QStringLiteral("glanceClose"), designSize(16, 16), 6 },
        { none, QStringLiteral("titlebar/more"), designSize(10, 10), 1 },
        { own, QStringLiteral("titlebar/usermenu/userAvatars"), designSize(24, 24), 9 },
        { own, QStringLiteral("ToolMenu"), designSize(16, 16), 1 },
        { own, QStringLiteral("titlebar/FullScreen"), designSize(16, 16), 1 },
        { own, QStringLiteral("titlebar/Top"), designSize(16, 16), 1 },
        { own, QStringLiteral("outWndMin"), designSize(16, 16), 1 },
        { own, QStringLiteral("outWndMax"), designSize(16, 16), 1 },
        { own, QStringLiteral("outWndClose"), designSize(16, 16), 2 },
        { none, QStringLiteral("sidePrev"), designSize(48, 48), 6 },
        { none, QStringLiteral("sideNext"), designSize(48, 48), 6 },
        { own, QStringLiteral("lumigrid/sidebar"), designSize(10, 68), 1 },
        { own, QStringLiteral("lumigrid/cloud-top"), designSize(16, 16), 9 },
    };
}

void KResourcePreload::run()
{
    logWriteFmt(3, "", 0, "KResourcePreload::run", "photo", "begin", kLogEnd);
    m_started = true;
    try {
        renderQueue();
        logWriteFmt(3, "", 0, "KResourcePreload::run", "photo", "end", kLogEnd);
    } catch (...) {
        // A waiting owner must still be released; the icons not rendered are made on demand.
        logWriteFmt(1, "", 0, "KResourcePreload::run", "photo", "preload stopped by an exception",
                    kLogEnd);
    }
    // Placed after the try block so that both the normal and the failed run reach it.
    markDone();
}

void KResourcePreload::renderQueue()
{
    for (const PreloadItem &item : qAsConst(m_queue)) {
        // With the skin "blue", an ordinary item is rendered from ":/blue/" into m_skinIcons; an
        // item without a skin, or one of style IgnoreSkin, is rendered from ":/" into
        // m_defaultIcons.
        const QString skin = item.style == IconStyle::IgnoreSkin ? QString() : item.skin;
        const QString folder = skin.isEmpty() ? QStringLiteral(":/")
                                              : QStringLiteral(":/") + skin + QLatin1Char('/');
        // Rendering stays outside the map lock, so a lookup waits at most for an insert and not
        // for a whole render.
        const IconImages images = m_render(folder, item, kPreloadRole);
        if (images.isNull())
            continue;
        QMutexLocker lock(&m_mapLock);
        IconMap &map = skin.isEmpty() ? m_defaultIcons : m_skinIcons;
        // QMap::insert keeps the first key of a name; the value is what is looked up.
        map.insert(item, images);
    }
}

void KResourcePreload::markDone()
{
    QMutexLocker lock(&m_doneLock);
    // Set under the lock so that a waiter cannot miss the wake-up between its test and its sleep.
    // It also follows the last insert, so a lookup that reads true sees complete maps.
    m_done = true;
    m_doneCondition.wakeAll();
}

void KResourcePreload::waitForDone()
{
    QMutexLocker lock(&m_doneLock);
    if (!m_started || m_done)
        return;
    // The loop covers timeouts and spurious wake-ups. The wait gives up m_doneLock while it
    // sleeps, which lets markDone in.
    while (!m_done) {
        const bool woken = m_doneCondition.wait(&m_doneLock, ulong(m_waitQuantum.count()));
        if (!woken && !m_done) {
            logWriteFmt(3, "", 0, "KResourcePreload::waitForDone", "photo",
                        "KResourcePreload waitForDone timeout, still waiting...", kLogEnd);
        }
    }
}

IconImages KResourcePreload::skinIcon(const QString &name) const
{
    return find(m_skinIcons, name);
}

IconImages KResourcePreload::defaultIcon(const QString &name) const
{
    return find(m_defaultIcons, name);
}

IconImages KResourcePreload::find(const IconMap &map, const QString &name) const
{
    // Only the name is filled in, since entries are found by name whatever size or style they were
    // queued with.
    PreloadItem key;
    key.name = name;
    // Once done, the worker writes nothing more: the map is read without the lock.
    if (m_done)
        return map.value(key);
    QMutexLocker lock(&m_mapLock);
    return map.value(key);
}
