#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QString>
#include <deque>

// What one read of the kernel's change records returned: the raw records of every watched
// folder, at most 32768 bytes, handed to the message thread without a copy. An empty buffer is
// a read that brought nothing.
struct MonitorChange
{
    QByteArray buffer;
};

// A folder to list once, for the pictures that reached it while it was not watched. A listing
// again for the pictures an earlier one found too young waits until they could have settled and
// looks only at those changed after the earlier one's limit (the older ones it offered already).
struct MonitorScanRequest
{
    QString userId;
    QString folder;
    QDateTime changedAfter;
    QDeadlineTimer notBefore;
};

// The monitor's two queues, first in first out; each guarded by its own lock in the center.
struct MonitorData
{
    std::deque<MonitorChange> changes;
    std::deque<MonitorScanRequest> scans;
};
