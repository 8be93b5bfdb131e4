#pragma once

#include <QMetaType>

// The time groups of recently opened pictures, as the recent page shows them.
enum RecentListShowType {
    RecentToday = 0,
    RecentSevenDays = 1,
    RecentThisMonth = 2,
};

Q_DECLARE_METATYPE(RecentListShowType)
