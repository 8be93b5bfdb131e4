#pragma once

#include "platform/photokit/IKBitmapFactory.h"

#include <QString>
#include <functional>

namespace platform {

class KitHueClassifier;

// The linked layer: Qt's image plug-ins, libheif, LibRaw, a QOI reader and Exiv2 for EXIF, and
// the stand-in classifier, whose table all factories of one library share.
class KitBitmapFactory : public IKBitmapFactory
{
public:
    KitBitmapFactory(std::shared_ptr<KitHueClassifier> classifier,
                     std::function<QString()> aiPackageFolder);

    std::unique_ptr<IKBitmapReader> CreateBitmapReader() override;
    std::unique_ptr<IKVarValue> CreateVarValue() override;
    std::shared_ptr<IKMemoryStream> CreateMemoryStream() override;
    std::unique_ptr<IKBitmapIOPluginMgr> CreateBitmapIOPluginMgr() override;
    std::unique_ptr<IKBitmapAdapter> CreateBitmapAdapter() override;
    std::unique_ptr<IKAIOperation> CreateAIOperation() override;

private:
    std::shared_ptr<KitHueClassifier> m_classifier;
    std::function<QString()> m_aiPackageFolder;
};

} // namespace platform
