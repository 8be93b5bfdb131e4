/*
 * Creates factories that all share one classifier, made with the library and still without a
 * table. The shared pointer lets factories and their AI operations outlive the library object.
 */
#include "platform/photokit/LinkedPhotoKitLibrary.h"

#include "platform/photokit/KitBitmapFactory.h"
#include "platform/photokit/KitHueClassifier.h"

namespace platform {

LinkedPhotoKitLibrary::LinkedPhotoKitLibrary(std::function<QString()> aiPackageFolder)
    : m_classifier(std::make_shared<KitHueClassifier>())
    , m_aiPackageFolder(std::move(aiPackageFolder))
{
}

LinkedPhotoKitLibrary::~LinkedPhotoKitLibrary() = default;

std::unique_ptr<IKBitmapFactory> LinkedPhotoKitLibrary::createBitmapFactory()
{
    return std::make_unique<KitBitmapFactory>(m_classifier, m_aiPackageFolder);
}

} // namespace platform
