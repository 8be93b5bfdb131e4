/*
 * Reads a file's times with a single statx call and converts them to milliseconds.
 */
#include "platform/files/FileTimes.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

qint64 milliseconds(const struct statx_timestamp &time)
{
    // The division drops what is below a millisecond: 5 s and 1,999,999 ns give 5001.
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

} // namespace

FileTimes fileTimes(const QString &path)
{
    struct statx status
    {
    };
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0,
                STATX_MTIME | STATX_CTIME | STATX_BTIME, &status)
        != 0)
        return {};
    // statx can succeed without a birth time, so the returned mask decides.
    const bool hasBirth = (status.stx_mask & STATX_BTIME) != 0;
    return { milliseconds(hasBirth ? status.stx_btime : status.stx_ctime),
             milliseconds(status.stx_mtime) };
}

} // namespace platform
