#include "system/monitor/MonitorWorker.h"

void MonitorWorker::begin()
{
    if (isRunning() && !m_running.load())
        wait();
    // Set before the start, so that a stop right after it cannot be undone by the new run.
    m_running.store(true);
    if (!isRunning())
        start();
}

void MonitorWorker::stop()
{
    m_running.store(false);
}
