/*
 * Builds the engine's search text by joining terms with blanks; a term that does not apply is an
 * empty string, which leaves only extra blanks behind.
 */
#include "system/search/EverythingQuery.h"

#include "foundation/core/LogFacade.h"
#include "foundation/settings/BrowserSettings.h"

QString buildEverythingQuery()
{
    const QPair<qint64, qint64> bounds = MultiHelper::includedPictureFileSize();
    return QStringLiteral("ext:") + MultiHelper::includedPictureExtensions().join(QLatin1Char(';'))
        + QLatin1Char(' ') + buildSizeQuery(bounds.first, bounds.second) + QLatin1Char(' ')
        + buildExcludePathsQuery(MultiHelper::excludedPicturePaths());
}

QString buildSizeQuery(qint64 minimum, qint64 maximum)
{
    // A negative value is an unset bound. For example, (1024, -1) gives size:>=1024, (-1, 2048)
    // gives size:<=2048, (1024, 4096) gives size:1024-4096 and (5, 5) gives size:5.
    if (minimum < 0 && maximum < 0)
        return QString();
    if (minimum < 0)
        return QStringLiteral("size:<=%1").arg(maximum);
    if (maximum < 0)
        return QStringLiteral("size:>=%1").arg(minimum);
    if (minimum == maximum)
        return QStringLiteral("size:%1").arg(minimum);
    if (maximum < minimum)
        return QString();
    return QStringLiteral("size:%1-%2").arg(minimum).arg(maximum);
}

QString buildExcludePathsQuery(const QStringList &patterns)
{
    static const QString format = QStringLiteral("%1path:\"%2\"");
    QString terms;
    for (const QString &pattern : patterns) {
        if (pattern.contains(QLatin1Char('"'))) {
            logWriteFmt(2, "", 0, "buildExcludePathsQuery", "photo",
                        "excluded pattern left out[pattern:%s]", qUtf8Printable(pattern), kLogEnd);
            continue;
        }
        // Both arguments go into one arg() call, which fills the places in a single pass. With
        // chained calls, a pattern that itself contains %1 or %2 could be altered by the second
        // one.
        terms += format.arg(QStringLiteral("!"), pattern) + QLatin1Char(' ');
    }
    return terms;
}
