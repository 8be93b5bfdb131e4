#pragma once

#include <QString>

// Placeholders for the usage-event builders that the title bars call, until the usage events
// exist: they post nothing.

inline void reportWindowBasicClick(const QString &, const QString &)
{
}

inline void reportAppListFunctionClick(const QString &, const QString &, const QString &,
                                       const QString &, const QString &, const QString &,
                                       const QString &, const QString &)
{
}
