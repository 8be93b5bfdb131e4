#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

// The desktop's store of picture thumbnails, as the browser's workers use it. Any thread.
class ThumbnailCache
{
public:
    virtual ~ThumbnailCache() = default;
    // A thumbnail that fits edge x edge (never larger than the picture), from the store or made
    // now and stored; null when none can be made. pictureSize receives the picture's own size
    // when it is known, else (0, 0).
    virtual QImage thumbnail(const QString &path, int edge, QSize *pictureSize) = 0;
    // The picture's size from the store or the file's header; (0, 0) when unknown.
    virtual QSize pictureSize(const QString &path) = 0;
};

} // namespace platform
