#pragma once

#include <QByteArray>
#include <QString>
#include <deque>

// What one read of the kernel's change records returned: the raw records of every watched
// folder, at most 32768 bytes, handed to the message thread without a copy. An empty buffer is
// a read that brought nothing.
struct MonitorChange
{
    QByteArray buffer;
};

// A folder to list once, for the pictures that reached it while it was not watched.
struct MonitorScanRequest
{
    QString userId;
    QString folder;
};

// The monitor's two queues, first in first out; each guarded by its own lock in the center.
struct MonitorData
{
    std::deque<MonitorChange> changes;
    std::deque<MonitorScanRequest> scans;
};
