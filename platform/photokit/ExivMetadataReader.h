#pragma once

#include "platform/photokit/IKMetadataReader.h"

#include <QByteArray>
#include <memory>

namespace Exiv2 {
class ExifData;
}

namespace platform {

// The EXIF block of a picture, parsed with Exiv2: from the whole file, or from a bare TIFF
// structure (the block that HEIF keeps apart from the picture).
class ExivMetadataReader : public IKMetadataReader
{
public:
    // Null when the bytes hold no EXIF tag or cannot be parsed. Exiv2's errors are caught here.
    static std::unique_ptr<ExivMetadataReader> fromFile(const QByteArray &bytes);
    static std::unique_ptr<ExivMetadataReader> fromTiffBlock(const QByteArray &block);

    explicit ExivMetadataReader(std::shared_ptr<const Exiv2::ExifData> data);

    std::unique_ptr<IKExifRecord> exifRecord() override;

private:
    std::shared_ptr<const Exiv2::ExifData> m_data;
};

} // namespace platform
