#pragma once

#include "platform/photokit/PhotoKitLibrary.h"

#include <QString>
#include <functional>

namespace platform {

class KitHueClassifier;

// The photo-kit layer linked into the program: no module is loaded, so it is always there. The
// classifier's table, once an AI operation loaded it, serves every later factory of this
// library. Its package is looked up at each initialisation; without a lookup it is never found.
class LinkedPhotoKitLibrary : public PhotoKitLibrary
{
public:
    explicit LinkedPhotoKitLibrary(std::function<QString()> aiPackageFolder = {});
    ~LinkedPhotoKitLibrary() override;

    std::unique_ptr<IKBitmapFactory> createBitmapFactory() override;

private:
    std::shared_ptr<KitHueClassifier> m_classifier;
    std::function<QString()> m_aiPackageFolder;
};

} // namespace platform
