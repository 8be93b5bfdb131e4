#include "platform/photokit/LinkedPhotoKitLibrary.h"

#include "platform/photokit/KitBitmapFactory.h"

namespace platform {

std::unique_ptr<IKBitmapFactory> LinkedPhotoKitLibrary::createBitmapFactory()
{
    return std::make_unique<KitBitmapFactory>();
}

} // namespace platform
