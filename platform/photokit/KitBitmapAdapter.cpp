/*
 * Yields the frame's picture after any pending conversion, or a null QImage for another IKBitmap
 * type.
 */
#include "platform/photokit/KitBitmapAdapter.h"

#include "platform/photokit/KitBitmap.h"

namespace platform {

QImage KitBitmapAdapter::toQImage(const IKBitmap &bitmap)
{
    const auto *frame = dynamic_cast<const KitBitmap *>(&bitmap);
    return frame ? frame->image() : QImage();
}

} // namespace platform
