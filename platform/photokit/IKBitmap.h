#pragma once

#include <memory>

namespace platform {

// One decoded frame of the photo-kit layer; IKBitmapAdapter turns it into a QImage.
class IKBitmap
{
public:
    // The pixel format ConvertToFormat knows: 24-bit RGB, one byte per channel.
    static constexpr int kFormatRgb888 = 5;
    // Scale modes: nearest pixel, or smooth (area-weighted when shrinking).
    static constexpr int kScaleFast = 0;
    static constexpr int kScaleSmooth = 1;

    virtual ~IKBitmap() = default;
    virtual bool isEmpty() const = 0;
    virtual int dotsPerMeterX() const = 0;
    virtual int dotsPerMeterY() const = 0;
    // False for an empty frame.
    virtual bool size(int &width, int &height) const = 0;
    // A new frame in the given format; null for a format the layer does not know. The last
    // argument is unused.
    virtual std::unique_ptr<IKBitmap> ConvertToFormat(int format, int) const = 0;
    // Scales the frame itself to exactly that size; false for a bad size or mode. The last
    // argument is unused.
    virtual bool Scale(int width, int height, int mode, int) = 0;
};

} // namespace platform
