/*
 * Judges from file metadata alone, without opening the file, whether its content is on the disk.
 */
#include "platform/files/LocalAvailability.h"

#include <QFile>
#include <sys/stat.h>

namespace platform {

bool isFileLocallyAvailable(const QString &path)
{
    struct stat status = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode))
        return false;
    // An empty file needs no blocks, so it counts as available.
    return status.st_size == 0 || status.st_blocks > 0;
}

} // namespace platform
