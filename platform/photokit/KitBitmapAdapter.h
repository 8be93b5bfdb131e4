/*
 * Turns the linked layer's own frames into QImage, keeping no state.
 */
#pragma once

#include "platform/photokit/IKBitmapAdapter.h"

namespace platform {

class KitBitmapAdapter : public IKBitmapAdapter
{
public:
    QImage toQImage(const IKBitmap &bitmap) override;
};

} // namespace platform
