#pragma once

#include <memory>

namespace platform {

class IKAIOperation;
class IKBitmapAdapter;
class IKBitmapIOPluginMgr;
class IKBitmapReader;
class IKMemoryStream;
class IKVarValue;

// The entry of the photo-kit layer. Each call makes a new object (null when it cannot) that the
// caller owns; objects of one factory may be used on different threads.
class IKBitmapFactory
{
public:
    virtual ~IKBitmapFactory() = default;
    virtual std::unique_ptr<IKBitmapReader> CreateBitmapReader() = 0;
    virtual std::unique_ptr<IKVarValue> CreateVarValue() = 0;
    virtual std::shared_ptr<IKMemoryStream> CreateMemoryStream() = 0;
    virtual std::unique_ptr<IKBitmapIOPluginMgr> CreateBitmapIOPluginMgr() = 0;
    virtual std::unique_ptr<IKBitmapAdapter> CreateBitmapAdapter() = 0;
    virtual std::unique_ptr<IKAIOperation> CreateAIOperation() = 0;
};

} // namespace platform
