#include "app/placeholders/PlaceholderUploadCheck.h"

QString PlaceholderUploadCheck::checkUploadedAsync(const QString &, const QStringList &)
{
    return QString();
}
