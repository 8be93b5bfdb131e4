#pragma once

#include <memory>

namespace platform {

class IKExifRecord;

class IKMetadataReader
{
public:
    virtual ~IKMetadataReader() = default;
    // Null when the picture's EXIF block cannot be read.
    virtual std::unique_ptr<IKExifRecord> exifRecord() = 0;
};

} // namespace platform
