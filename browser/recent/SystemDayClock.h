/*
 * Reads the system's local date afresh on each call.
 */
#pragma once

#include "browser/recent/RecentDayClock.h"

class SystemDayClock : public RecentDayClock
{
public:
    QDate today() const override { return QDate::currentDate(); }
};
