/*
 * Construction hands the fetcher's event handling to the shared network thread.
 */
#include "cloud/thumbnails/HttpGetThumbnail.h"

#include "cloud/threads/SharedThread.h"

#include <QThread>

HttpGetThumbnail::HttpGetThumbnail()
{
    if (QThread *shared = sharedNetworkThread())
        moveToThread(shared);
}
