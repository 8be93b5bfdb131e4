/*
 * Owns the three worker threads and moves work between them through a change queue and a scan
 * queue. A newly watched folder gets its kernel watch first and a scan request second; buffers
 * read from the kernel arrive through postChange and leave through takeChange. Each queue is
 * touched only under its own mutex, and no method holds both mutexes at once. stopMonitor clears
 * the running flags and both queues and wakes the waiters, but does not wait for the threads to
 * end; the destructor does.
 */
#include "system/monitor/KMonitorCenter.h"

#include "system/monitor/DealMsgThread.h"
#include "system/monitor/MonitorThread.h"
#include "system/monitor/ScanDirThread.h"

#include <algorithm>

KMonitorCenter::KMonitorCenter(QObject *parent, int settleMs)
    : BackupFolderMonitor(parent)
    , m_data(std::make_shared<MonitorData>())
    , m_monitorThread(std::make_shared<MonitorThread>(*this))
    , m_dealThread(std::make_shared<DealMsgThread>(*this, settleMs))
    , m_scanThread(std::make_shared<ScanDirThread>(*this, settleMs))
{
    connect(m_dealThread.get(), &DealMsgThread::uploadTask, this, &BackupFolderMonitor::uploadTask);
    connect(m_scanThread.get(), &ScanDirThread::uploadTask, this, &BackupFolderMonitor::uploadTask);
}

KMonitorCenter::~KMonitorCenter()
{
    stopMonitor();
    for (QThread *thread : { static_cast<QThread *>(m_scanThread.get()),
                             static_cast<QThread *>(m_monitorThread.get()),
                             static_cast<QThread *>(m_dealThread.get()) }) {
        // quit() only ends a Qt event loop, so the monitor and scan loops end through the flags
        // and wake-ups of stopMonitor. The wait is still needed, because the threads hold a
        // reference to this center.
        thread->quit();
        thread->wait();
    }
}

bool KMonitorCenter::watchFolder(const QString &userId, const QString &folder)
{
    // The watch comes before the listing, so a picture arriving in between still has a change
    // record. A pair that is already watched returns false here and is not listed a second time.
    if (!m_monitorThread->addWatch(userId, folder))
        return false;
    postScan({ userId, folder, {}, {} });
    return true;
}

void KMonitorCenter::updateFolder(const QString &userId, const QString &folder, bool watch)
{
    updateFolders(userId, { folder }, watch);
}

void KMonitorCenter::updateFolders(const QString &userId, const QStringList &folders, bool watch)
{
    for (const QString &folder : folders) {
        if (watch) {
            watchFolder(userId, folder);
        } else {
            // With the watch gone first, a request the scan thread has just taken fails its
            // isWatched test, and removeScan clears those still queued.
            m_monitorThread->removeWatch(folder);
            removeScan(folder);
        }
    }
    if (watch)
        startWatching();
    else
        startOrRefreshMonitor();
}

void KMonitorCenter::startWatching()
{
    m_scanThread->begin();
    m_dealThread->begin();
    startOrRefreshMonitor();
}

void KMonitorCenter::startOrRefreshMonitor()
{
    // A stopped thread can still be running with its flag cleared. It would not serve a refresh,
    // so begin() is used, which waits for that run to end.
    if (m_monitorThread->isRunning() && m_monitorThread->runningFlag().load())
        m_monitorThread->refresh();
    else
        m_monitorThread->begin();
}

void KMonitorCenter::stopMonitor()
{
    m_scanThread->stop();
    {
        QMutexLocker locker(&m_scanMutex);
        m_data->scans.clear();
        m_scanCondition.wakeAll();
    }
    m_monitorThread->stop();
    m_dealThread->stop();
    QMutexLocker locker(&m_changeMutex);
    m_data->changes.clear();
    m_changeCondition.wakeAll();
}

void KMonitorCenter::rescanWatchedFolders()
{
    const auto watches = m_monitorThread->watches();
    for (const auto &watch : watches)
        postScan({ watch.first, watch.second, {}, {} });
}

void KMonitorCenter::postChange(MonitorChange change)
{
    QMutexLocker locker(&m_changeMutex);
    m_data->changes.push_back(std::move(change));
    m_changeCondition.wakeOne();
}

// Waits once rather than in a loop, so false can mean a timeout, a stop or an early wake-up. A
// change already queued is handed out even when running is cleared, and a timeout of 0 only polls.
bool KMonitorCenter::takeChange(MonitorChange &out, int timeoutMs, const std::atomic<bool> &running)
{
    QMutexLocker locker(&m_changeMutex);
    // The flag is read under the lock, so a stop's wake-up cannot slip in before the wait.
    if (m_data->changes.empty() && running.load() && timeoutMs != 0)
        m_changeCondition.wait(&m_changeMutex,
                               timeoutMs < 0 ? ULONG_MAX : static_cast<unsigned long>(timeoutMs));
    if (m_data->changes.empty())
        return false;
    out = std::move(m_data->changes.front());
    m_data->changes.pop_front();
    return true;
}

void KMonitorCenter::postScan(MonitorScanRequest scan)
{
    QMutexLocker locker(&m_scanMutex);
    m_data->scans.push_back(std::move(scan));
    m_scanCondition.wakeOne();
}

bool KMonitorCenter::takeScan(MonitorScanRequest &out, const std::atomic<bool> &running)
{
    QMutexLocker locker(&m_scanMutex);
    auto &scans = m_data->scans;
    while (running.load()) {
        // Takes the first request in queue order that is due, and otherwise sleeps until the
        // earliest deadline: with requests due in 1000 ms and 400 ms it waits 400 ms. A
        // default-made deadline counts as expired, so a request posted with {} is due at once. A
        // newly posted scan wakes the wait and the queue is searched again.
        QDeadlineTimer nextDue(QDeadlineTimer::Forever);
        for (auto scan = scans.begin(); scan != scans.end(); ++scan) {
            if (scan->notBefore.hasExpired()) {
                out = std::move(*scan);
                scans.erase(scan);
                return true;
            }
            nextDue = qMin(nextDue, scan->notBefore);
        }
        m_scanCondition.wait(&m_scanMutex, nextDue);
    }
    return false;
}

void KMonitorCenter::removeScan(const QString &folder)
{
    QMutexLocker locker(&m_scanMutex);
    auto &scans = m_data->scans;
    scans.erase(
        std::remove_if(scans.begin(), scans.end(),
                       [&folder](const MonitorScanRequest &scan) { return scan.folder == folder; }),
        scans.end());
}
