/*
 * Sorts thumbnail requests into four lists by visibility and known upload state, then hands them
 * to the client in one push, after queuing the separate upload-state checks.
 */
#include "browser/grid/ThumbnailPriorities.h"

#include "browser/thumbnails/ThumbnailClient.h"
#include "cloud/manager/CloudAlbumService.h"

void ThumbnailPriorities::add(const ThumbnailRequest &request, bool visible, bool uploadStateKnown)
{
    QList<ThumbnailRequest> &list = visible
        ? (uploadStateKnown ? m_visibleChecked : m_visibleUnchecked)
        : (uploadStateKnown ? m_offscreenChecked : m_offscreenUnchecked);
    list.append(request);
}

void ThumbnailPriorities::send(ThumbnailClient &client, CloudAlbumService &cloud,
                               const QString &tag) const
{
    // The push below goes out even when the lists are empty. Nothing is cleared, so a second send
    // repeats the same requests.
    if (!m_uploadCheck.isEmpty())
        cloud.queueCheckFileUploaded(tag, m_uploadCheck);
    client.push(tag, m_visibleUnchecked, m_visibleChecked, m_offscreenUnchecked,
                m_offscreenChecked);
}
