#pragma once

#include <QMap>
#include <QString>

// A monitoring record as the toolbox library's "SREMonitorPost" takes it, by address, for the
// duration of the call.
struct ToolboxMonitorRecord
{
    QString key;
    QString location;
    QString message;
    QMap<QString, QString> extra;
    QString reserved1;
    QString reserved2;
    qint32 value1 = 0;
    qint32 value2 = 4;
    qint32 value3 = 3;
    qint32 value4 = 0;
};

extern "C" {
using ToolboxMonitorPost = void (*)(const ToolboxMonitorRecord *record);
}
