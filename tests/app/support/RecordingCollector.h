#pragma once

#include "app/placeholders/PhotoDataCollect.h"

#include <QStringList>

// Records the usage events of a run in order, as "start <kind> <value>", "end <kind> <value>"
// or the event's name.
class RecordingCollector : public PhotoDataCollect::Collector
{
public:
    void postAppStartEvent(int kind, int value) override
    {
        events << QStringLiteral("start %1 %2").arg(kind).arg(value);
    }
    void postAppEndEvent(unsigned kind, int value) override
    {
        events << QStringLiteral("end %1 %2").arg(kind).arg(value);
    }
    void postEvent(const QString &name, const QVariantMap &) override { events << name; }

    QStringList events;
};
