/*
 * Walks a folder once and keeps the entries whose type, taken from the entry itself or from a
 * stat, is a regular file.
 */
#include "platform/files/RegularFileNames.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

bool isDotEntry(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool isRegularFile(DIR *dir, const dirent &entry)
{
    // A link arrives as DT_LNK and so counts as not regular.
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_REG;
    struct stat status;
    // The name is resolved against the open directory, and AT_SYMLINK_NOFOLLOW judges a link as a
    // link, matching the d_type answer above.
    return ::fstatat(::dirfd(dir), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(status.st_mode);
}

} // namespace

QStringList regularFileNames(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isDotEntry(entry->d_name) && isRegularFile(dir, *entry))
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

} // namespace platform
