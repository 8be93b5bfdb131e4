/*
 * Follows /proc/self/exe; canonicalFilePath() gives an empty string when the target is gone.
 */
#include "platform/process/ProcessImage.h"

#include <QFileInfo>

namespace platform {

QString processExecutablePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace platform
