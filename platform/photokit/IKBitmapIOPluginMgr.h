#pragma once

namespace platform {

// The layer's optional codecs. Codec 1 is HEIC.
class IKBitmapIOPluginMgr
{
public:
    static constexpr int kHeicCodec = 1;

    virtual ~IKBitmapIOPluginMgr() = default;
    virtual bool isRegistered(int codec) = 0;
    virtual bool registerCodec(int codec) = 0;
};

} // namespace platform
