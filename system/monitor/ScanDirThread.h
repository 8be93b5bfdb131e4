#pragma once

#include "system/monitor/MonitorData.h"
#include "system/monitor/MonitorWorker.h"

#include <QObject>
#include <QStringList>

class KMonitorCenter;

// Lists a folder once when it starts being watched (or when changes were lost) and offers its
// pictures that the automatic backup has not recorded, in one task. A picture changed within the
// settle time may still be being written: the folder is listed again once it could have settled,
// since one closed just before the watch began has no record of its own to bring it. Runs on its
// own thread; uploadTask reaches the center queued.
class ScanDirThread : public MonitorWorker
{
    Q_OBJECT

public:
    ScanDirThread(KMonitorCenter &center, int settleMs);

    // The unrecorded pictures directly in the scan's folder that changed after its changedAfter
    // and before settledBefore, appended to out. True when a picture changed since settledBefore.
    bool scanFolder(const MonitorScanRequest &scan, const QDateTime &settledBefore,
                    QStringList &out) const;

signals:
    void uploadTask(const QString &userId, const QString &backupFolder, const QStringList &files);

protected:
    void run() override;

private:
    KMonitorCenter &m_center;
    const int m_settleMs;
};
