/*
 * Locates the cache folder and accepts only existing regular files inside it, returning their
 * canonical path.
 */
#include "platform/sorrel/SorrelCacheRoot.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace platform::sorrelcache {

QString root()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/ovra-sorrel/onland");
}

QString acceptedLocalPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString base = QFileInfo(root()).canonicalFilePath();
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (base.isEmpty() || canonical.isEmpty() || !file.isFile())
        return {};
    // Both sides have links and ".." resolved, so neither can lead outside. The added slash keeps
    // out a sibling such as "onland2", which shares the bare prefix.
    return canonical.startsWith(base + QLatin1Char('/')) ? canonical : QString();
}

} // namespace platform::sorrelcache
