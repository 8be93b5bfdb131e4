#pragma once

namespace platform {

// One decoded frame of the photo-kit layer; IKBitmapAdapter turns it into a QImage.
class IKBitmap
{
public:
    virtual ~IKBitmap() = default;
    virtual bool isEmpty() const = 0;
    virtual int dotsPerMeterX() const = 0;
    virtual int dotsPerMeterY() const = 0;
};

} // namespace platform
