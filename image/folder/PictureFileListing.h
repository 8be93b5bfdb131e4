#pragma once

#include <QFileInfoList>
#include <QStringList>

class WildcardNameFilter;

// The picture file names of a folder in file-system order: the regular files matching the name
// filters, hidden ones included, links, folders and the dot entries left out. QDir::System would
// also yield FIFOs, sockets and devices on Linux, and a FIFO named like a picture would block the
// first worker that opens it, so only regular files count. Empty when the folder cannot be read.
QStringList listPictureFileNames(const QString &folder, const WildcardNameFilter &nameFilter);
// File information for names of one folder; each file is read when first asked about.
QFileInfoList fileInfos(const QString &folder, const QStringList &names);
