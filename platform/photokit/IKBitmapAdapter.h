#pragma once

#include <QImage>

namespace platform {

class IKBitmap;

class IKBitmapAdapter
{
public:
    virtual ~IKBitmapAdapter() = default;
    // A QImage that owns its pixels; null when the frame is not one of this layer's.
    virtual QImage toQImage(const IKBitmap &bitmap) = 0;
};

} // namespace platform
