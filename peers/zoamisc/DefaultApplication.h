#pragma once

#include <QString>
#include <QStringList>

// Makes the installed desktop entry the user's default application for each type, in the
// user's mimeapps.list, the way the desktop's own settings do it. False when the entry is not
// installed or a type could not be written.
bool setDefaultApplication(const QString &desktopId, const QStringList &types);
