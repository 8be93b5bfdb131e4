#pragma once

#include "cloud/backup/BackupFolderMonitor.h"
#include "system/monitor/MonitorData.h"

#include <QMutex>
#include <QWaitCondition>
#include <atomic>
#include <memory>

class DealMsgThread;
class MonitorThread;
class ScanDirThread;

// Watches the logged-in user's backup folders and turns new pictures in them into upload tasks.
// Three threads do the work: the monitor thread reads the kernel's change records, the message
// thread settles and offers the pictures they name, the scan thread lists newly watched folders.
// The change and scan queues each have their own lock and wait condition. The owner calls the
// operations from its thread; uploadTask reaches the center's thread queued.
class KMonitorCenter : public BackupFolderMonitor
{
    Q_OBJECT

public:
    // settleMs: how long a picture must stay unchanged before it is offered.
    explicit KMonitorCenter(QObject *parent = nullptr, int settleMs = 1000);
    ~KMonitorCenter() override;

    void updateFolder(const QString &userId, const QString &folder, bool watch) override;
    void updateFolders(const QString &userId, const QStringList &folders, bool watch) override;
    void stopMonitor() override;
    void rescanWatchedFolders() override;

    // The queues, for the threads.
    void postChange(MonitorChange change);
    // Waits at most timeoutMs (-1: no limit) for a change while running is set.
    bool takeChange(MonitorChange &out, int timeoutMs, const std::atomic<bool> &running);
    void postScan(MonitorScanRequest scan);
    // Waits, while running is set, until a listing is due.
    bool takeScan(MonitorScanRequest &out, const std::atomic<bool> &running);
    void removeScan(const QString &folder);

    MonitorThread &monitorThread() const { return *m_monitorThread; }

private:
    bool watchFolder(const QString &userId, const QString &folder);
    void startWatching();
    void startOrRefreshMonitor();

    std::shared_ptr<MonitorData> m_data;
    std::shared_ptr<MonitorThread> m_monitorThread;
    std::shared_ptr<DealMsgThread> m_dealThread;
    std::shared_ptr<ScanDirThread> m_scanThread;
    QMutex m_changeMutex;
    QWaitCondition m_changeCondition;
    QMutex m_scanMutex;
    QWaitCondition m_scanCondition;
};
