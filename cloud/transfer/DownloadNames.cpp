/*
 * Picks the names downloads are written under. uniqueDownloadName splits a name into base and
 * suffix and tries numbers until neither the folder nor the batch's counters know the result. It
 * does not call safeFileName, so cleaning is a separate, earlier step.
 */
#include "cloud/transfer/DownloadNames.h"

#include <QDir>
#include <QFileInfo>

namespace downloadnames {

QString safeFileName(const QString &name)
{
    QString safe = name;
    for (QChar &c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(';')
            || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QStringLiteral("file");
    return safe;
}

QString numberedFileName(const QString &base, const QString &suffix, int n)
{
    QString name = base;
    if (n != 0)
        name += QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    return name;
}

QString firstFreeFileName(const QString &base, const QString &suffix, const QString &folder, int *n)
{
    for (;; ++*n) {
        const QString candidate = numberedFileName(base, suffix, *n);
        if (!QFileInfo::exists(folder + QDir::separator() + candidate))
            return candidate;
    }
}

QString uniqueDownloadName(const QString &name, const QString &folder, QMap<QString, int> &counters)
{
    if (name.isEmpty() || folder.isEmpty())
        return name;
    const QFileInfo info(name);
    // Only the last dot splits: "a.tar.gz" becomes "a.tar" and "gz", so its number gives
    // "a.tar(1).gz".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix();
    int n = counters.value(name, 0);
    QString candidate;
    do {
        candidate = firstFreeFileName(base, suffix, folder, &n);
        ++n;
    } while (counters.contains(candidate));
    // Keeps the next number to try: after "a.jpg" it is 1, so the next "a.jpg" becomes "a(1).jpg".
    counters[name] = n;
    // Reserves the result as well, before its file exists on disk.
    counters[candidate] = 1;
    return candidate;
}

} // namespace downloadnames
