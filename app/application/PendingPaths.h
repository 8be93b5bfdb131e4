#pragma once

#include <QString>

// Install and module paths the application needs until the shared path helpers are in.
namespace pendingpaths {
QString moduleDir();
QString ownModulePath();
QString makerAppDataDir();
QString suiteLauncherPath();
QString muiResourcePath(const QString &fileName);
} // namespace pendingpaths
