#pragma once

#include <QThread>
#include <atomic>

// A thread of the folder monitor that can be stopped without waiting and started again later.
// Its owner starts and stops it from one thread at a time; run() leaves its loop once the running
// flag is cleared and the thread has been woken.
class MonitorWorker : public QThread
{
public:
    // Starts the loop; a stopped run that has not ended yet is waited for first.
    void begin();
    // Clears the running flag; the owner then wakes the thread.
    virtual void stop();
    const std::atomic<bool> &runningFlag() const { return m_running; }

protected:
    std::atomic<bool> m_running { false };
};
