#pragma once

#include <QMap>
#include <QString>

// The suite's usage-event collector: takes one general event with its text fields.
class UsageEventCollector
{
public:
    virtual ~UsageEventCollector() = default;
    virtual void postGeneralEvent(const QString &name, const QMap<QString, QString> &fields) = 0;
};
