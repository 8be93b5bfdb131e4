#pragma once

#include "platform/photokit/IKBitmapFactory.h"

namespace platform {

// The linked layer: Qt's image plug-ins, libheif, LibRaw, a QOI reader and Exiv2 for EXIF.
class KitBitmapFactory : public IKBitmapFactory
{
public:
    std::unique_ptr<IKBitmapReader> CreateBitmapReader() override;
    std::unique_ptr<IKVarValue> CreateVarValue() override;
    std::shared_ptr<IKMemoryStream> CreateMemoryStream() override;
    std::unique_ptr<IKBitmapIOPluginMgr> CreateBitmapIOPluginMgr() override;
    std::unique_ptr<IKBitmapAdapter> CreateBitmapAdapter() override;
};

} // namespace platform
