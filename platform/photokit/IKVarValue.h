#pragma once

namespace platform {

// A typed value handed to IKBitmapReader::setOption.
class IKVarValue
{
public:
    virtual ~IKVarValue() = default;
    virtual bool setBool(bool value) = 0;
    virtual bool toBool() const = 0;
};

} // namespace platform
