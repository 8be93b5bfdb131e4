#pragma once

#include "platform/photokit/PhotoKitLibrary.h"

namespace platform {

// The photo-kit layer linked into the program: no module is loaded, so it is always there.
class LinkedPhotoKitLibrary : public PhotoKitLibrary
{
public:
    std::unique_ptr<IKBitmapFactory> createBitmapFactory() override;
};

} // namespace platform
