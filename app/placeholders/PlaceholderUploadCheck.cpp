/*
 * Answers from the arguments alone and starts no check.
 */
#include "app/placeholders/PlaceholderUploadCheck.h"

QString PlaceholderUploadCheck::checkUploadedAsync(const QString &, const QStringList &)
{
    return QString();
}

QList<bool> PlaceholderUploadCheck::uploadCachedFlags(const QString &, const QStringList &paths)
{
    // One flag per path, so the result can be matched by index; no paths give an empty list.
    QList<bool> flags;
    for (int i = 0; i < paths.size(); ++i)
        flags.append(false);
    return flags;
}
