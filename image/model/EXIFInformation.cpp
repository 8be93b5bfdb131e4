/*
 * Collects a picture's EXIF size, orientation, camera settings and thumbnail through the photo
 * kit. loadImageSource has to run first: it stores the file and settles the format code, from the
 * suffix and then from the leading bytes. loadExifInfo relies on both to decide whether to read at
 * all, then copies the record into the members. Values missing from the record leave their members
 * as they were.
 */
#include "image/model/EXIFInformation.h"

#include "foundation/core/LogFacade.h"
#include "image/formats/ImageFormats.h"
#include "platform/files/RegularFile.h"
#include "platform/photokit/IKBitmap.h"
#include "platform/photokit/IKBitmapAdapter.h"
#include "platform/photokit/IKBitmapFactory.h"
#include "platform/photokit/IKBitmapReader.h"
#include "platform/photokit/IKExifRecord.h"
#include "platform/photokit/IKMemoryStream.h"
#include "platform/photokit/IKMetadataReader.h"
#include "platform/photokit/PhotoKitLibrary.h"

#include <QFile>

namespace {

constexpr int kJpegSignatureBytes = 2;
constexpr int kPngSignatureBytes = 8;

// An absent value leaves the field alone, so it keeps its default or whatever an earlier load put
// there.
template<typename T> void take(T &field, const std::optional<T> &value)
{
    if (value)
        field = *value;
}

// EXIF orientations 5 to 8 include a quarter turn, while 1 to 4 keep width and height in place.
bool swapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

} // namespace

bool isJpegSignature(const QByteArray &bytes)
{
    return bytes.size() >= kJpegSignatureBytes && bytes.startsWith("\xFF\xD8");
}

bool isPngSignature(const QByteArray &bytes)
{
    return bytes.size() >= kPngSignatureBytes
        && bytes.startsWith(QByteArray("\x89PNG\r\n\x1A\n", kPngSignatureBytes));
}

// Both references are kept, so the format table and the library must outlive this object.
EXIFInformation::EXIFInformation(const ImageFormats &formats, platform::PhotoKitLibrary &photoKit)
    : m_formats(formats)
    , m_photoKit(photoKit)
{
}

EXIFInformation::~EXIFInformation()
{
    m_file = QFileInfo();
    m_formatCode = -1;
}

bool EXIFInformation::loadImageSource(const QString &path)
{
    logWriteFmt(3, "", 0, "EXIFInformation::loadImageSource", "photo", "", kLogEnd);
    if (path.isEmpty())
        return false;
    m_file = QFileInfo(path);
    // The look-up never returns null, so an unknown suffix safely gives the fallback's code.
    m_formatCode = m_formats.formatForSuffix(m_file.suffix())->code;
    QFile file;
    if (!platform::openRegularFileForRead(file, path)) {
        // Drops the code taken from the suffix, so that a later loadExifInfo does not act on a
        // file that could not be opened.
        m_formatCode = -1;
        return false;
    }
    // Eight bytes are enough for both signatures. A shorter file gives a shorter array, which the
    // signature tests reject by size.
    const QByteArray head = file.read(kPngSignatureBytes);
    // Content overrules the suffix: a JPEG named photo.heic becomes FormatJpg, and so escapes the
    // HEIC handling in readSizeAndOrientation. A code already in the JPEG family is kept as it is.
    if (!isJpegFormat(m_formatCode) && isJpegSignature(head))
        m_formatCode = FormatJpg;
    else if (m_formatCode != FormatPng && isPngSignature(head))
        m_formatCode = FormatPng;
    return canCarryExif();
}

bool EXIFInformation::canCarryExif() const
{
    return isJpegFormat(m_formatCode) || isRawFormat(m_formatCode) || m_formatCode == FormatHeic;
}

// Returns -1 when no file is set or its format cannot carry EXIF. Everything else returns 0,
// including a file that does not open or has no EXIF, so 0 does not prove that any member was
// filled.
int EXIFInformation::loadExifInfo()
{
    if (m_file.filePath().isEmpty() || !canCarryExif())
        return -1;
    std::unique_ptr<platform::IKBitmapFactory> factory = m_photoKit.createBitmapFactory();
    std::unique_ptr<platform::IKBitmapReader> reader
        = factory ? factory->CreateBitmapReader() : nullptr;
    // The order matters: the reader is asked for metadata only once it has opened the file.
    if (!reader || !reader->open(m_file.filePath())
        || !reader->hasMetadata(platform::IKBitmapReader::kExifMetadata))
        return 0;
    std::unique_ptr<platform::IKMetadataReader> metadata = reader->metadataReader();
    std::unique_ptr<platform::IKExifRecord> record = metadata ? metadata->exifRecord() : nullptr;
    if (!record)
        return 0;
    readSizeAndOrientation(*record);
    readRecord(*record);
    const QByteArray thumbnailData = record->thumbnailData();
    if (!thumbnailData.isEmpty())
        loadThumbnailImage(thumbnailData);
    return 0;
}

// HEIC pictures come out of their decoder already turned, so their EXIF size is turned with
// them and their orientation no longer applies.
void EXIFInformation::readSizeAndOrientation(const platform::IKExifRecord &record)
{
    take(m_height, record.height());
    take(m_width, record.width());
    take(m_orientation, record.orientation());
    if (m_formatCode != FormatHeic)
        return;
    // A HEIC recorded as 4000 x 3000 with orientation 6 becomes 3000 x 4000. This must happen
    // before the orientation is reset, since the test depends on it.
    if (swapsSides(m_orientation))
        std::swap(m_width, m_height);
    m_orientation = 1;
}

void EXIFInformation::readRecord(const platform::IKExifRecord &record)
{
    // Handled apart from the other fields because its text is rewritten before it is stored.
    if (const std::optional<QString> dateTime = record.dateTime())
        m_dateTaken = dashedDate(*dateTime);
    take(m_cameraMaker, record.maker());
    take(m_cameraModel, record.model());
    take(m_lensModel, record.lens());
    take(m_fNumber, record.fNumber());
    take(m_apertureValue, record.apertureValue());
    take(m_exposureTime, record.exposureTime());
    take(m_exposureBias, record.exposureBias());
    take(m_isoSpeed, record.isoSpeed());
    take(m_focalLength, record.focalLength());
    take(m_meteringMode, record.meteringMode());
    take(m_flash, record.flash());
    take(m_whiteBalance, record.whiteBalance());
    take(m_lightSource, record.lightSource());
    take(m_exposureProgram, record.exposureProgram());
    take(m_thumbnailOrientation, record.thumbnailOrientation());
}

// Turns "YYYY:MM:DD hh:mm:ss" into "YYYY-MM-DD hh:mm:ss"; the time keeps its colons. Text that
// does not split into exactly two parts at spaces is returned unchanged.
QString EXIFInformation::dashedDate(const QString &dateTime)
{
    QStringList parts = dateTime.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return dateTime;
    parts[0].replace(QLatin1Char(':'), QLatin1Char('-'));
    return parts.join(QLatin1Char(' '));
}

// Every failure returns early and leaves m_thumbnail as it was, so a bad thumbnail does not affect
// the EXIF values already read.
void EXIFInformation::loadThumbnailImage(const QByteArray &data)
{
    logWriteFmt(3, "", 0, "EXIFInformation::loadThumbnailImage", "photo", "", kLogEnd);
    std::unique_ptr<platform::IKBitmapFactory> factory = m_photoKit.createBitmapFactory();
    if (!factory)
        return;
    std::shared_ptr<platform::IKMemoryStream> stream = factory->CreateMemoryStream();
    std::unique_ptr<platform::IKBitmapReader> reader = factory->CreateBitmapReader();
    std::unique_ptr<platform::IKBitmapAdapter> adapter = factory->CreateBitmapAdapter();
    // Short-circuiting fixes the order: the stream is filled before the reader gets it, and the
    // frame count is asked for only after the reader accepted the stream.
    if (!stream || !reader || !adapter || !stream->setData(data.constData(), data.size())
        || !reader->setStream(stream) || !reader->setModeC(true) || reader->frameCount() < 1)
        return;
    const std::unique_ptr<platform::IKBitmap> frame = reader->readFrame();
    if (!frame || frame->isEmpty())
        return;
    const QImage image = adapter->toQImage(*frame);
    // Converted so that users of the thumbnail meet one pixel format, whatever the adapter
    // produced.
    if (!image.isNull())
        m_thumbnail = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
