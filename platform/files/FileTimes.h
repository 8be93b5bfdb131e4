#pragma once

#include <QString>

namespace platform {

// A file's times in milliseconds since 1970-01-01 UTC, read in one call without converting
// through the local time zone. Where the file system keeps no birth time, created holds the last
// status change instead. Both are 0 when the file cannot be asked about.
struct FileTimes
{
    qint64 created = 0;
    qint64 modified = 0;
};

FileTimes fileTimes(const QString &path);

} // namespace platform
