/*
 * Runs tasks one after another on a single thread, which the first enqueue starts. Callers and
 * worker share the list under m_mutex, and m_wake tells the worker of a new task or a stop. A stop
 * goes before waiting tasks: the running one is finished, the others are not begun.
 */
#include "account/usage/DcTaskQueue.h"

#include "account/usage/AsynDcTaskIf.h"

DcTaskQueue::~DcTaskQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so that the worker cannot miss the wake-up between testing its
        // condition and falling asleep.
        m_stopRequested = true;
    }
    m_wake.notify_all();
    if (m_worker && m_worker->joinable())
        m_worker->join();
    m_worker.reset();
    m_running = false;
    m_pending.clear();
}

void DcTaskQueue::enqueueDcTask(const std::shared_ptr<AsynDcTaskIf> &task)
{
    if (!task)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopRequested)
            return;
        if (!m_worker) {
            m_worker = std::make_unique<std::thread>([this] { work(); });
            m_running = true;
        }
        m_pending.push_back(task);
    }
    m_wake.notify_all();
}

void DcTaskQueue::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopRequested || !m_pending.empty(); });
        if (m_stopRequested)
            return;
        const std::shared_ptr<AsynDcTaskIf> task = m_pending.front();
        m_pending.pop_front();
        // The task runs without the lock, so that a slow one does not hold up enqueueDcTask() and
        // a task may itself enqueue another.
        lock.unlock();
        task->run();
        lock.lock();
    }
}
