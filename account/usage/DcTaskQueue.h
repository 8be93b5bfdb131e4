#pragma once

#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class AsynDcTaskIf;

// The usage-event tasks that callers hand off instead of posting on their own thread (the
// picture decoder's). The worker starts with the first task and runs the tasks in order; the
// destructor asks it to stop, joins it and drops what is still pending.
class DcTaskQueue
{
public:
    DcTaskQueue() = default;
    ~DcTaskQueue();
    DcTaskQueue(const DcTaskQueue &) = delete;
    DcTaskQueue &operator=(const DcTaskQueue &) = delete;

    void enqueueDcTask(const std::shared_ptr<AsynDcTaskIf> &task);
    bool isRunning() const { return m_running.load(); }

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_running { false };
    std::unique_ptr<std::thread> m_worker;
    std::atomic<bool> m_stopRequested { false };
    std::list<std::shared_ptr<AsynDcTaskIf>> m_pending;
};
