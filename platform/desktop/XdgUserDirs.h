#pragma once

#include <QString>

namespace platform {

// A folder of the user's "user-dirs.dirs" (name as in the file without its "XDG_" and "_DIR":
// "TEMPLATES", "DOWNLOAD", ...), clean and absolute. Empty when the file does not name it or
// names the home folder itself, which is how the desktop switches such a folder off.
QString xdgUserDir(const QString &name);

} // namespace platform
