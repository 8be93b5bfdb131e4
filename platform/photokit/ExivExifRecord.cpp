/*
 * Answers EXIF questions by looking up fixed Exiv2 keys in a shared tag set and converting what is
 * found. The getters go through private helpers that turn a missing tag, or one without
 * components, into an empty optional. Integers are range-checked before they are narrowed, so a
 * value that does not fit counts as absent instead of wrapping. The thumbnail's bytes take their
 * own path through Exiv2's thumbnail reader. No answer is cached.
 */
#include "platform/photokit/ExivExifRecord.h"

#include <cmath>
#include <exiv2/exiv2.hpp>
#include <limits>

namespace platform {

ExivExifRecord::ExivExifRecord(std::shared_ptr<const Exiv2::ExifData> data)
    : m_data(std::move(data))
{
}

std::optional<QString> ExivExifRecord::maker() const
{
    return text("Exif.Image.Make");
}

std::optional<QString> ExivExifRecord::model() const
{
    return text("Exif.Image.Model");
}

std::optional<QString> ExivExifRecord::lens() const
{
    return text("Exif.Photo.LensModel");
}

std::optional<float> ExivExifRecord::fNumber() const
{
    return real("Exif.Photo.FNumber");
}

// The tag holds an APEX value, twice the base-2 logarithm of the f-number, and is passed on
// unconverted: 6 stands for f/8.
std::optional<float> ExivExifRecord::apertureValue() const
{
    return real("Exif.Photo.ApertureValue");
}

// In seconds: a stored 1/250 gives 0.004.
std::optional<float> ExivExifRecord::exposureTime() const
{
    return real("Exif.Photo.ExposureTime");
}

std::optional<float> ExivExifRecord::exposureBias() const
{
    return real("Exif.Photo.ExposureBiasValue");
}

std::optional<quint16> ExivExifRecord::isoSpeed() const
{
    return shortValue("Exif.Photo.ISOSpeedRatings");
}

std::optional<float> ExivExifRecord::focalLength() const
{
    return real("Exif.Photo.FocalLength");
}

std::optional<quint16> ExivExifRecord::meteringMode() const
{
    return shortValue("Exif.Photo.MeteringMode");
}

std::optional<quint16> ExivExifRecord::flash() const
{
    return shortValue("Exif.Photo.Flash");
}

std::optional<quint32> ExivExifRecord::whiteBalance() const
{
    // The answer has 32 bits, so the range is checked here and not by shortValue, which would
    // refuse values above 65535.
    const std::optional<qint64> value = integer("Exif.Photo.WhiteBalance");
    if (!value || *value < 0 || *value > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return quint32(*value);
}

std::optional<quint16> ExivExifRecord::lightSource() const
{
    return shortValue("Exif.Photo.LightSource");
}

std::optional<quint16> ExivExifRecord::exposureProgram() const
{
    return shortValue("Exif.Photo.ExposureProgram");
}

std::optional<quint16> ExivExifRecord::orientation() const
{
    return shortValue("Exif.Image.Orientation");
}

std::optional<QString> ExivExifRecord::dateTime() const
{
    // The time the picture was taken wins over the file's own date. The fallback is for a missing
    // tag only: one that is present but blank answers an empty string.
    const std::optional<QString> taken = text("Exif.Photo.DateTimeOriginal");
    return taken ? taken : text("Exif.Image.DateTime");
}

std::optional<int> ExivExifRecord::width() const
{
    // EXIF allows this tag to be a 16-bit or a 32-bit number, so it is read wide and then checked
    // against int.
    const std::optional<qint64> value = integer("Exif.Photo.PixelXDimension");
    if (!value || *value < 0 || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

std::optional<int> ExivExifRecord::height() const
{
    const std::optional<qint64> value = integer("Exif.Photo.PixelYDimension");
    if (!value || *value < 0 || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

QByteArray ExivExifRecord::thumbnailData() const
{
    // The buffer owns its bytes and frees them on return, so the result below has to be a deep
    // copy.
    const Exiv2::DataBuf bytes = Exiv2::ExifThumbC(*m_data).copy();
    if (!bytes.pData_ || bytes.size_ <= 0)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(bytes.pData_), int(bytes.size_));
}

std::optional<quint16> ExivExifRecord::thumbnailOrientation() const
{
    // Describes the embedded thumbnail only; orientation() reads the main picture's tag.
    return shortValue("Exif.Thumbnail.Orientation");
}

std::optional<QString> ExivExifRecord::text(const char *key) const
{
    const auto found = m_data->findKey(Exiv2::ExifKey(key));
    if (found == m_data->end() || found->count() == 0)
        return std::nullopt;
    QString value = QString::fromStdString(found->toString());
    // Fixed-length fields may be padded with NULs, which trimmed() does not count as white space.
    // They are cut first so that spaces in front of them go too: "Canon", two spaces and two NULs
    // give "Canon".
    while (value.endsWith(QChar(0)))
        value.chop(1);
    return value.trimmed();
}

// A rational with a zero denominator is not a value.
std::optional<float> ExivExifRecord::real(const char *key) const
{
    const auto found = m_data->findKey(Exiv2::ExifKey(key));
    if (found == m_data->end() || found->count() == 0)
        return std::nullopt;
    const float value = found->toFloat(0);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> ExivExifRecord::integer(const char *key) const
{
    const auto found = m_data->findKey(Exiv2::ExifKey(key));
    if (found == m_data->end() || found->count() == 0)
        return std::nullopt;
    // Only the first component is read, so a tag that holds several ISO speeds answers the first.
    return qint64(found->toLong(0));
}

std::optional<quint16> ExivExifRecord::shortValue(const char *key) const
{
    const std::optional<qint64> value = integer(key);
    // A stored 70000 answers nothing, where a bare cast would give 4464.
    if (!value || *value < 0 || *value > std::numeric_limits<quint16>::max())
        return std::nullopt;
    return quint16(*value);
}

} // namespace platform
