#pragma once

#include <QString>

namespace platform {

// The allocation unit (fragment size) of the file system that holds path, in bytes; 0 when the
// file system cannot be asked.
qint64 clusterSizeOf(const QString &path);

} // namespace platform
