#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Names of the regular files directly inside a folder, hidden ones included, in the order the
// file system hands them out. Links, sub-folders, the dot entries and special files (FIFOs,
// sockets, devices) are left out, so nothing listed here can block a reader that opens it.
// Empty when the folder cannot be read. Reads the directory once and asks for a file's type
// only where the file system does not report it with the entry.
QStringList regularFileNames(const QString &folder);

} // namespace platform
