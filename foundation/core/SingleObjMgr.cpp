#include "foundation/core/SingleObjMgr.h"

#include "foundation/core/LogFacade.h"

#include <QSemaphore>
#include <QThread>
#include <memory>

namespace {

// How often a wait for an object's deletion on its own thread checks that the thread still runs.
constexpr int kReleasePollMs = 50;

} // namespace

SingleObjMgr *SingleObjMgr::instance()
{
    static SingleObjMgr registry;
    return &registry;
}

SingleObjMgr::SingleObjMgr() = default;

SingleObjMgr::~SingleObjMgr()
{
    clearAll();
    m_objects.clear();
}

void SingleObjMgr::addObject(const QString &name, QObject *object, unsigned int priority)
{
    if (m_objects.contains(name))
        return;
    m_objects.insert(name, object);
    const auto taken = m_teardown.constFind(priority);
    if (taken != m_teardown.constEnd()) {
        // The displaced name stays registered but is never released: keep the leak visible.
        logWriteFmt(2, "", 0, "SingleObjMgr::addObject", "photo",
                    "teardown priority reused, not released[priority:%u old:%s new:%s]", priority,
                    qUtf8Printable(taken.value()), qUtf8Printable(name), kLogEnd);
    }
    m_teardown.insert(priority, name);
}

QObject *SingleObjMgr::getObject(const QString &name) const
{
    return m_objects.value(name, nullptr);
}

void SingleObjMgr::clearAll()
{
    for (const QString &name : qAsConst(m_teardown)) {
        const auto found = m_objects.find(name);
        if (found == m_objects.end())
            continue;
        QObject *object = found.value();
        m_objects.erase(found);
        if (object != nullptr)
            releaseObject(object);
    }
    m_teardown.clear();
    reclaimAffinity();
}

// A deferred deletion posted after the event loop has ended is never carried out on the GUI
// thread, and one for the shared thread must be done before that thread is joined; so objects
// are deleted here or on their own thread, one after the other.
void SingleObjMgr::releaseObject(QObject *object)
{
    QThread *home = object->thread();
    if (home == QThread::currentThread() || home == nullptr || !home->isRunning()) {
        delete object;
        return;
    }
    auto released = std::make_shared<QSemaphore>();
    connect(object, &QObject::destroyed, [released] { released->release(); });
    object->deleteLater();
    while (!released->tryAcquire(1, kReleasePollMs)) {
        if (home->isRunning())
            continue;
        // The thread ended and flushed its deferred deletions; anything still here missed them.
        if (!released->tryAcquire(1))
            delete object;
        return;
    }
}

// The registry moved itself to the shared thread at start-up; once that thread is gone the
// registry has no thread at all, so take it back to keep it usable for the rest of the run.
void SingleObjMgr::reclaimAffinity()
{
    if (thread() == nullptr)
        moveToThread(QThread::currentThread());
}
