#pragma once

#include <QString>

namespace platform {

// The file is a regular file whose content is on the disk: a file of some length that holds no
// block at all is a placeholder whose data a sync client would fetch on first read.
bool isFileLocallyAvailable(const QString &path);

} // namespace platform
