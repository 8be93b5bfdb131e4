#pragma once

#include "platform/photokit/IKBitmapIOPluginMgr.h"

namespace platform {

// The HEIC codec is there when libheif was built with an HEVC decoder; nothing needs to be
// registered beyond that.
class KitBitmapIOPluginMgr : public IKBitmapIOPluginMgr
{
public:
    bool isRegistered(int codec) override;
    bool registerCodec(int codec) override;
};

} // namespace platform
