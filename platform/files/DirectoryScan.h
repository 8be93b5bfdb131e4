#pragma once

#include <QStringList>

namespace platform {

// Names of the regular files directly inside a folder, hidden ones included, in the order the
// file system lists them. Links, sub-folders, the dot entries and special files (FIFOs, sockets,
// devices) are left out: a FIFO under a picture's name would block whoever opens it. Empty when
// the folder cannot be read. Reads the directory once and asks the file system about an entry
// only when the directory does not tell its type.
QStringList regularFileNames(const QString &folder);

// The same, keeping only the files this user may read (one access check per regular file).
QStringList readableRegularFiles(const QString &folder);

} // namespace platform
