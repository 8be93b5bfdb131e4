#pragma once

#include <QString>

namespace platform {

// The user's private runtime folder ($XDG_RUNTIME_DIR, mode 0700), where the program keeps its
// lock file and the sockets of its windows. Empty when no such folder can be had.
QString runtimeFolder();

} // namespace platform
