#pragma once

#include <QString>

namespace platform {

// The folder of an installed plug-in: plug-ins are folders below the program folder's "addons"
// folder, named after the plug-in alone or after the plug-in, "_" and its version. Where several
// versions lie side by side the highest one is the installed one; empty when there is none.
QString installedPluginFolder(const QString &addonsFolder, const QString &pluginName);

} // namespace platform
