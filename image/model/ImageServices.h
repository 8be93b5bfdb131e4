#pragma once

#include <QRect>
#include <functional>

class CodecPluginDecoder;
class ImageFormats;
class PictureEventReporter;

namespace platform {
class PhotoKitLibrary;
}

// What the picture model uses of the rest of the program. Whoever creates wrappers hands this
// in; everything it refers to outlives every wrapper made with it and is safe to use from the
// threads that make wrappers.
struct ImageServices
{
    ImageServices(const ImageFormats &formats, platform::PhotoKitLibrary &photoKit)
        : formats(formats)
        , photoKit(photoKit)
    {
    }

    const ImageFormats &formats;
    platform::PhotoKitLibrary &photoKit;
    // The screen that an over-budget picture read by Qt's own reader is shrunk to fit.
    QRect screenGeometry { 0, 0, 1920, 1080 };
    // Without a reporter decoding posts no usage events.
    PictureEventReporter *events = nullptr;
    // Without one, AI pictures decode to nothing.
    CodecPluginDecoder *codecs = nullptr;
    // Read at every metafile picture request: true draws it converted afresh from the file.
    std::function<bool()> showOriginalVectorImage;
    // Started once before the first metafile decoder exists.
    std::function<void()> ensureVectorRuntime;
    // A frame that must be decoded whole above this many times the pixel budget is refused.
    int hardCapFactor = 4;
};
