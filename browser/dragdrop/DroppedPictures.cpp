/*
 * Reduces a drag's URL list to local paths and filters these by picture suffix. Both public tests
 * go through localPaths, so they see the same files in the same order, and a null drag or one
 * without URLs gives an empty list.
 */
#include "browser/dragdrop/DroppedPictures.h"

#include "foundation/settings/PictureFileHelpers.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

QStringList DroppedPictures::localPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

bool DroppedPictures::offersPicture(const QMimeData *data)
{
    const QStringList paths = localPaths(data);
    for (const QString &path : paths) {
        // A folder named like a picture fails isFile and does not count as an offer.
        if (QFileInfo(path).isFile() && MultiHelper::isSupportedImageFile(path))
            return true;
    }
    return false;
}

QStringList DroppedPictures::picturePaths(const QMimeData *data)
{
    QStringList pictures;
    const QStringList paths = localPaths(data);
    for (const QString &path : paths) {
        if (MultiHelper::isSupportedImageFile(path))
            pictures.append(path);
    }
    return pictures;
}
