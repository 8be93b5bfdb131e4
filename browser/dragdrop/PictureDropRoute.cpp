/*
 * Album 0 gives "0", while -1 gives the folder path.
 */
#include "browser/dragdrop/PictureDropRoute.h"

QString PictureDropRoute::dropTarget() const
{
    const qint64 album = currentCloudAlbumId();
    return album >= 0 ? QString::number(album) : currentFolderPath();
}
