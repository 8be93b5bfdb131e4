#pragma once

#include "app/placeholders/PhotoDataCollect.h"

#include <QStringList>

// Records the application's start and end events in order, as "start <kind> <value>" and
// "end <kind> <value>".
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

    QStringList events;
};
