#pragma once

#include <QString>

namespace platform {

// The user's private runtime folder ($XDG_RUNTIME_DIR, mode 0700), where the program keeps its
// lock file and the sockets of its windows. Empty when no such folder can be had.
QString runtimeFolder();

// A name that is the same for every process of this user in this runtime folder and differs
// for other users and other runtime folders (a test's private one, another session's).
QString userScopedKey(const QString &baseKey);

} // namespace platform
