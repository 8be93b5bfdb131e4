/*
 * Builds the candidate paths for a picture that must not overwrite another and lets
 * claimFirstFreeName try them with the caller's claim.
 */
#include "browser/folders/UniqueCopyPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString uniqueCopyPath(const QString &baseName, const QString &wantedPath,
                       const platform::NoReplaceFile::Claim &claim)
{
    const QFileInfo wanted(wantedPath);
    const QString folder = wanted.path();
    const QString suffix = wanted.suffix();
    const QString stem = baseName + QStringLiteral(" - ")
        + QCoreApplication::translate("PvMultiPastePicThread", "copy file");
    const auto candidate = [&](int attempt) {
        if (attempt == 0)
            return wantedPath;
        // The number lags the attempt by one, since attempts 0 and 1 are names without a number:
        // attempt 3 gives "(2)".
        const QString name
            = attempt == 1 ? stem : QStringLiteral("%1 (%2)").arg(stem).arg(attempt - 1);
        return QDir::toNativeSeparators(folder + QLatin1Char('/') + name + QLatin1Char('.')
                                        + suffix);
    };
    return platform::NoReplaceFile::claimFirstFreeName(candidate, claim);
}
