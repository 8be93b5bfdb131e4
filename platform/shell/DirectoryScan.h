#pragma once

#include <QStringList>

namespace platform {

// Names of the regular files in folder that this user may read, hidden ones included, in the
// order the file system lists them. Links, folders, FIFOs, sockets and devices are left out: a
// FIFO under a picture's name would block whoever opens it. Empty when the folder cannot be read.
// Reads the directory once and asks the file system about an entry only when the directory does
// not tell its type, plus one access check per regular file.
QStringList readableRegularFiles(const QString &folder);

} // namespace platform
