#pragma once

#include <QImage>
#include <QSize>

namespace platform {

// One decoder behind a photo-kit reader, over bytes the reader keeps alive.
class FrameSource
{
public:
    virtual ~FrameSource() = default;
    virtual bool size(int &width, int &height) = 0;
    // An empty size decodes at the stored size.
    virtual void setDecodeSize(const QSize &size) = 0;
    virtual int frameCount() = 0;
    // The next frame; null when it cannot be decoded.
    virtual QImage readFrame() = 0;
    virtual bool nextIconImage() { return true; }
};

} // namespace platform
