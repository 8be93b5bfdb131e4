#pragma once

#include <QString>

namespace platform {

// True when no other user can change or swap the file at this canonical path: the file and every
// folder above it belong to root or to the user the process runs as, the file is writable by its
// owner alone, and each folder is writable by its owner alone unless it is sticky (as /tmp is,
// where nobody can rename another user's entries).
bool isInTrustedPlace(const QString &canonicalPath);

} // namespace platform
