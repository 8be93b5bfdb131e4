#pragma once

#include <QDate>

// Today's local date for the recent-pictures store; tests fix it.
class RecentDayClock
{
public:
    virtual ~RecentDayClock() = default;
    virtual QDate today() const = 0;
};
