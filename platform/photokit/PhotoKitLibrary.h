#pragma once

#include <memory>

namespace platform {

class IKBitmapFactory;

// Where the picture model gets its photo-kit layer from. The real one is linked in
// (LinkedPhotoKitLibrary); tests hand the model a fake. Safe to call from any thread.
class PhotoKitLibrary
{
public:
    virtual ~PhotoKitLibrary() = default;
    // Null when the layer is not available.
    virtual std::unique_ptr<IKBitmapFactory> createBitmapFactory() = 0;
};

} // namespace platform
