#pragma once

#include "platform/shell/DesktopEntry.h"

namespace platform {

// Writes the entry as a launcher file at shortcutPath (replacing one that is there) and marks
// it executable, which desktops ask of launchers on the desktop. False when it cannot be written.
bool writeDesktopShortcut(const DesktopEntry &entry, const QString &shortcutPath);

} // namespace platform
