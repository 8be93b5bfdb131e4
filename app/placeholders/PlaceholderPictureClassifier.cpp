/*
 * Gives fixed answers without reading its arguments: classifyFolderAsync returns an empty string,
 * classifyCodeToGroup returns 0, and no work starts.
 */
#include "app/placeholders/PlaceholderPictureClassifier.h"

QString PlaceholderPictureClassifier::classifyFolderAsync(const QStringList &, bool,
                                                          const QString &)
{
    return QString();
}

int PlaceholderPictureClassifier::classifyCodeToGroup(int) const
{
    return 0;
}
