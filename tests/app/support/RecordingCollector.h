#pragma once

#include "platform/suite/KDcInfoC.h"

#include <QStringList>

// Records the application's start and end events in order, as "start <kind> <value>" and
// "end <kind> <value>"; general events are left out.
class RecordingCollector : public KDcInfoC
{
public:
    void postGeneralEvent(const QString &, const QMap<QString, QString> &, unsigned, unsigned,
                          int) override
    {
    }
    void postAppStartEvent(int kind, int value, const QHash<QString, QString> &) override
    {
        events << QStringLiteral("start %1 %2").arg(kind).arg(value);
    }
    void postAppEndEvent(unsigned kind, int value) override
    {
        events << QStringLiteral("end %1 %2").arg(kind).arg(value);
    }

    QStringList events;
};
