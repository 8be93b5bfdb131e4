/*
 * Looks for a free file name by testing numbered candidates against the disk.
 */
#include "actions/workers/CopyNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a broken one, which still occupies the name.
    return info.exists() || info.isSymLink();
}

QString withSuffix(const QString &name, const QString &suffix)
{
    return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

} // namespace

QString CopyNames::uniqueCopyName(const QString &baseName, const QString &target)
{
    if (!entryExists(target))
        return target;
    // For a target "photo.tar.gz" with base "photo" the suffix is "gz", so the first candidate is
    // "photo - copy file.gz".
    const QFileInfo info(target);
    const QDir folder = info.dir();
    const QString suffix = info.suffix();
    const QString copyName = baseName + QStringLiteral(" - ")
        + QCoreApplication::translate("PvMultiPastePicThread", "copy file");
    QString candidate = folder.filePath(withSuffix(copyName, suffix));
    for (int n = 1; entryExists(candidate); ++n)
        candidate
            = folder.filePath(withSuffix(QStringLiteral("%1 (%2)").arg(copyName).arg(n), suffix));
    return candidate;
}
