#pragma once

#include <QString>

namespace platform {

// The context-menu entry of the file managers for the current user only: a KDE service menu
// and a Nautilus script (a link to the program), both below the user's data folder, that hand the
// selected pictures to program. Installing again replaces them. False when either cannot be
// written.
bool installFileManagerActions(const QString &name, const QString &program);

// Where they go (below the user's data folder).
QString serviceMenuPath();
QString nautilusScriptPath(const QString &name);

} // namespace platform
