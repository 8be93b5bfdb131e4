#pragma once

#include "system/monitor/MonitorWorker.h"

#include <QObject>
#include <QStringList>

class KMonitorCenter;

// Lists a folder once when it starts being watched (or when changes were lost) and offers its
// pictures that the automatic backup has not recorded, in one task. A picture changed within the
// settle time may still be being written: it is left to its own close or move-in record. Runs on
// its own thread; uploadTask reaches the center queued.
class ScanDirThread : public MonitorWorker
{
    Q_OBJECT

public:
    ScanDirThread(KMonitorCenter &center, int settleMs);

    // The settled, unrecorded pictures directly in folder, appended to out.
    void scanFolder(const QString &userId, const QString &folder, QStringList &out) const;

signals:
    void uploadTask(const QString &userId, const QString &backupFolder, const QStringList &files);

protected:
    void run() override;

private:
    KMonitorCenter &m_center;
    const int m_settleMs;
};
