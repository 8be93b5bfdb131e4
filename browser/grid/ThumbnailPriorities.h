#pragma once

#include "browser/pictures/ThumbnailRequest.h"

#include <QList>
#include <QStringList>

class CloudAlbumService;
class ThumbnailClient;

// The thumbnails one layout asks for, most urgent first: visible cells before off-screen ones,
// and among each those whose upload state is not known yet; loaded cells whose upload state is
// not known only ask for it.
class ThumbnailPriorities
{
public:
    void add(const ThumbnailRequest &request, bool visible, bool uploadStateKnown);
    void askUploadState(const QString &path) { m_uploadCheck.append(path); }
    void send(ThumbnailClient &client, CloudAlbumService &cloud, const QString &tag) const;

private:
    QList<ThumbnailRequest> m_visibleUnchecked;
    QList<ThumbnailRequest> m_visibleChecked;
    QList<ThumbnailRequest> m_offscreenUnchecked;
    QList<ThumbnailRequest> m_offscreenChecked;
    QStringList m_uploadCheck;
};
