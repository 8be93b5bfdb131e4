/*
 * Reads parsed Exiv2 tags on demand through the record interface, holding them by a shared pointer
 * to constant data. That share keeps a record usable after the reader that made it is gone.
 * Exiv2's class is only declared here, so users of the header do not pull in the library's own.
 */
#pragma once

#include "platform/photokit/IKExifRecord.h"

#include <memory>

namespace Exiv2 {
class ExifData;
}

namespace platform {

// The EXIF record over tags that Exiv2 parsed.
class ExivExifRecord : public IKExifRecord
{
public:
    // The pointer must not be null, as the getters use it without a check.
    explicit ExivExifRecord(std::shared_ptr<const Exiv2::ExifData> data);

    std::optional<QString> maker() const override;
    std::optional<QString> model() const override;
    std::optional<QString> lens() const override;
    std::optional<float> fNumber() const override;
    std::optional<float> apertureValue() const override;
    std::optional<float> exposureTime() const override;
    std::optional<float> exposureBias() const override;
    std::optional<quint16> isoSpeed() const override;
    std::optional<float> focalLength() const override;
    std::optional<quint16> meteringMode() const override;
    std::optional<quint16> flash() const override;
    std::optional<quint32> whiteBalance() const override;
    std::optional<quint16> lightSource() const override;
    std::optional<quint16> exposureProgram() const override;
    std::optional<quint16> orientation() const override;
    std::optional<QString> dateTime() const override;
    std::optional<int> width() const override;
    std::optional<int> height() const override;
    QByteArray thumbnailData() const override;
    std::optional<quint16> thumbnailOrientation() const override;

private:
    // The helpers take a full Exiv2 key such as Exif.Image.Make; a malformed one makes ExifKey
    // throw.
    std::optional<QString> text(const char *key) const;
    std::optional<float> real(const char *key) const;
    std::optional<qint64> integer(const char *key) const;
    std::optional<quint16> shortValue(const char *key) const;

    // Constant because the reader and its other records hold the same tags.
    std::shared_ptr<const Exiv2::ExifData> m_data;
};

} // namespace platform
