#include "platform/shell/VolumeInfo.h"

#include <QFile>
#include <sys/statvfs.h>

namespace platform {

qint64 clusterSizeOf(const QString &path)
{
    struct statvfs volume = {};
    if (::statvfs(QFile::encodeName(path).constData(), &volume) != 0)
        return 0;
    // Older file systems leave f_frsize 0; the block size is then the unit.
    const unsigned long unit = volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize;
    return qint64(unit);
}

} // namespace platform
