/*
 * Judges a file by the ownership and write bits of the file itself and of each folder up to the
 * root. One failed lstat() or one unsuitable owner or mode ends the walk with false.
 */
#include "platform/process/TrustedPlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
bool ownedByRootOrUser(const struct stat &status)
{
    return status.st_uid == 0 || status.st_uid == geteuid();
}

bool othersMayWrite(const struct stat &status)
{
    return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool statOf(const QString &path, struct stat *status)
{
    // lstat() reports on a link itself, not on its target, hence the need for a canonical path.
    return lstat(QFile::encodeName(path).constData(), status) == 0;
}
} // namespace

bool isInTrustedPlace(const QString &canonicalPath)
{
    struct stat status
    {
    };
    if (canonicalPath.isEmpty() || !QDir::isAbsolutePath(canonicalPath)
        || !statOf(canonicalPath, &status) || !ownedByRootOrUser(status) || othersMayWrite(status))
        return false;
    // For "/home/a/f" this checks "/home/a", "/home" and "/", where the walk ends.
    for (QString folder = QFileInfo(canonicalPath).path();; folder = QFileInfo(folder).path()) {
        if (!statOf(folder, &status) || !ownedByRootOrUser(status))
            return false;
        if (othersMayWrite(status) && !(status.st_mode & S_ISVTX))
            return false;
        if (folder == QLatin1String("/"))
            return true;
    }
}

} // namespace platform
