#pragma once

#include "system/monitor/MonitorWorker.h"
#include "system/monitor/SettlingFiles.h"

#include <QObject>
#include <QStringList>

class KMonitorCenter;
struct MonitorChange;

// Turns the monitor's change records into upload tasks: a picture closed or moved into a watched
// folder settles first, and is then offered once, in a task of its own, unless the automatic
// backup already recorded it. A lost batch of records (an overflow) has every watched folder
// scanned again. Runs on its own thread; uploadTask reaches the center queued.
class DealMsgThread : public MonitorWorker
{
    Q_OBJECT

public:
    DealMsgThread(KMonitorCenter &center, int settleMs);

signals:
    void uploadTask(const QString &userId, const QString &backupFolder, const QStringList &files);

protected:
    void run() override;

private:
    void handleChange(const MonitorChange &change);
    // False when the buffer held no complete record.
    bool readRecords(const QByteArray &buffer);
    void offer(const QList<SettlingFiles::Settled> &files);

    KMonitorCenter &m_center;
    SettlingFiles m_settling;
};
