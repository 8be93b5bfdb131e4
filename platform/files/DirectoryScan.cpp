#include "platform/files/DirectoryScan.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

enum class Readability { Any, ReadableOnly };

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool isRegularFile(int folderFd, const dirent &entry)
{
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_REG;
    struct stat status = {};
    return ::fstatat(folderFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(status.st_mode);
}

QStringList scanRegularFiles(const QString &folder, Readability readability)
{
    QStringList names;
    const int folderFd = ::open(QFile::encodeName(folder).constData(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return names;
    DIR *dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (isDotOrDotDot(entry->d_name) || !isRegularFile(folderFd, *entry))
            continue;
        if (readability == Readability::ReadableOnly
            && ::faccessat(folderFd, entry->d_name, R_OK, 0) != 0)
            continue;
        names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

} // namespace

QStringList regularFileNames(const QString &folder)
{
    return scanRegularFiles(folder, Readability::Any);
}

QStringList readableRegularFiles(const QString &folder)
{
    return scanRegularFiles(folder, Readability::ReadableOnly);
}

} // namespace platform
