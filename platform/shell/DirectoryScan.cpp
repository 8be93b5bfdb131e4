/*
 * Lists a folder through one open descriptor, so the type and access checks apply to the directory
 * being read even if its path is renamed meanwhile.
 */
#include "platform/shell/DirectoryScan.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool isRegularFile(int folderFd, const dirent &entry)
{
    if (entry.d_type == DT_REG)
        return true;
    // Some file systems leave the type unknown; only then is fstatat() asked, without following
    // links.
    if (entry.d_type != DT_UNKNOWN)
        return false;
    struct stat status = {};
    return ::fstatat(folderFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(status.st_mode);
}

} // namespace

QStringList readableRegularFiles(const QString &folder)
{
    QStringList names;
    const int folderFd = ::open(QFile::encodeName(folder).constData(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return names;
    // On success the stream owns the descriptor, and closedir() closes it; only the failure branch
    // closes it directly.
    DIR *dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (isDotOrDotDot(entry->d_name) || !isRegularFile(folderFd, *entry))
            continue;
        if (::faccessat(folderFd, entry->d_name, R_OK, 0) != 0)
            continue;
        // The name is copied because the next readdir() may overwrite the entry.
        names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

} // namespace platform
