#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The EXIF values of one picture. Each getter is empty when the picture does not carry the tag
// (or carries it in a form that cannot be read), so callers keep their own "not read" marks.
class IKExifRecord
{
public:
    virtual ~IKExifRecord() = default;

    virtual std::optional<QString> maker() const = 0;
    virtual std::optional<QString> model() const = 0;
    virtual std::optional<QString> lens() const = 0;
    virtual std::optional<float> fNumber() const = 0;
    virtual std::optional<float> apertureValue() const = 0;
    // In seconds.
    virtual std::optional<float> exposureTime() const = 0;
    virtual std::optional<float> exposureBias() const = 0;
    virtual std::optional<quint16> isoSpeed() const = 0;
    virtual std::optional<float> focalLength() const = 0;
    virtual std::optional<quint16> meteringMode() const = 0;
    virtual std::optional<quint16> flash() const = 0;
    virtual std::optional<quint32> whiteBalance() const = 0;
    virtual std::optional<quint16> lightSource() const = 0;
    virtual std::optional<quint16> exposureProgram() const = 0;
    virtual std::optional<quint16> orientation() const = 0;
    // As written, "YYYY:MM:DD HH:MM:SS".
    virtual std::optional<QString> dateTime() const = 0;
    virtual std::optional<int> width() const = 0;
    virtual std::optional<int> height() const = 0;
    // The embedded thumbnail's encoded bytes; empty when there is none.
    virtual QByteArray thumbnailData() const = 0;
    virtual std::optional<quint16> thumbnailOrientation() const = 0;
};

} // namespace platform
