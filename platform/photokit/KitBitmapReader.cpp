/*
 * Holds the encoded bytes of a file or stream and decodes them through a FrameSource picked on
 * first need. Calls such as size, frameCount and readFrame go through source(), which asks
 * format() for the backend and keeps the decoder until resetDecoding drops it. A new input or a
 * change of mode A drops it, while the modes, the RAW option and the decode size carry over. Mode
 * B and the RAW option are read when a decoder is built, so they must be set before the first call
 * that needs one.
 */
#include "platform/photokit/KitBitmapReader.h"

#include "platform/files/RegularFile.h"
#include "platform/photokit/ExivMetadataReader.h"
#include "platform/photokit/HeifFrameSource.h"
#include "platform/photokit/IKMemoryStream.h"
#include "platform/photokit/IKVarValue.h"
#include "platform/photokit/KitBitmap.h"
#include "platform/photokit/QoiFrameSource.h"
#include "platform/photokit/QtFrameSource.h"
#include "platform/photokit/RawFrameSource.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

KitBitmapReader::KitBitmapReader() = default;
KitBitmapReader::~KitBitmapReader() = default;

bool KitBitmapReader::setStream(const std::shared_ptr<IKMemoryStream> &stream)
{
    // The limit of 1 << 30 bytes also keeps the count within int for the cast below.
    if (!stream || !stream->data() || stream->count() > kMaxFileBytes)
        return false;
    m_stream = stream;
    // The array points at the stream's bytes without copying them; m_stream keeps the stream
    // object alive, not the caller's buffer.
    m_bytes = QByteArray::fromRawData(stream->data(), int(stream->count()));
    // A suffix left from an earlier open would otherwise go to the sniffer with these bytes.
    m_nameSuffix.clear();
    resetDecoding();
    return true;
}

bool KitBitmapReader::open(const QString &path)
{
    m_stream.reset();
    m_bytes.clear();
    m_nameSuffix = QFileInfo(path).suffix().toLower();
    resetDecoding();
    m_errorCode = 0;
    m_errorMessage.clear();
    QFile file;
    if (!openRegularFileForRead(file, path) || file.size() > kMaxFileBytes)
        return fail(kErrorNotOpened, QStringLiteral("not a readable regular file"));
    m_bytes = file.readAll();
    // readAll returns the bytes it got even after an error, so the file's error state has to be
    // checked as well.
    if (file.error() != QFileDevice::NoError)
        return fail(kErrorNotOpened, file.errorString());
    return true;
}

bool KitBitmapReader::fail(int code, const QString &message)
{
    m_errorCode = code;
    m_errorMessage = message;
    return false;
}

QString KitBitmapReader::formatName()
{
    return format().suffix;
}

bool KitBitmapReader::setModeA(bool on)
{
    // Setting the same value again keeps the decoder and its place in the frames.
    if (m_byContent != on) {
        m_byContent = on;
        resetDecoding();
    }
    return true;
}

bool KitBitmapReader::size(int &width, int &height)
{
    FrameSource *decoder = source();
    return decoder && decoder->size(width, height);
}

bool KitBitmapReader::setDecodeSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    m_decodeSize = QSize(width, height);
    if (FrameSource *decoder = source())
        decoder->setDecodeSize(m_decodeSize);
    return true;
}

bool KitBitmapReader::setModeB(bool on)
{
    m_asStored = on;
    return true;
}

std::unique_ptr<IKBitmap> KitBitmapReader::readFrame()
{
    FrameSource *decoder = source();
    if (!decoder) {
        // Code 1 from a failed open names the earlier cause; without this test it would be
        // overwritten by code 2.
        if (m_errorCode == 0)
            fail(kErrorNotDecoded, QStringLiteral("format not recognised"));
        return nullptr;
    }
    QImage frame = decoder->readFrame();
    if (frame.isNull()) {
        fail(kErrorNotDecoded, QStringLiteral("frame not decoded"));
        return nullptr;
    }
    if (m_premultiplied && frame.format() != QImage::Format_ARGB32_Premultiplied)
        frame = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return std::make_unique<KitBitmap>(std::move(frame));
}

bool KitBitmapReader::nextIconImage()
{
    FrameSource *decoder = source();
    return decoder && decoder->nextIconImage();
}

int KitBitmapReader::frameCount()
{
    FrameSource *decoder = source();
    return decoder ? decoder->frameCount() : -1;
}

bool KitBitmapReader::setOption(int id, const IKVarValue &value)
{
    if (id != kRawPreviewOption)
        return false;
    m_rawPreview = value.toBool();
    return true;
}

bool KitBitmapReader::hasMetadata(int kind)
{
    // The metadata reader is not kept, so hasMetadata followed by metadataReader parses the bytes
    // twice.
    return kind == kExifMetadata && readMetadata() != nullptr;
}

std::unique_ptr<IKMetadataReader> KitBitmapReader::metadataReader()
{
    return readMetadata();
}

bool KitBitmapReader::setModeC(bool on)
{
    m_premultiplied = on;
    return true;
}

void KitBitmapReader::resetDecoding()
{
    m_source.reset();
    m_formatKnown = false;
    m_format = SniffedFormat();
}

// Read as camera RAW, content LibRaw does not take is still told by its own signature.
const SniffedFormat &KitBitmapReader::format()
{
    if (m_formatKnown)
        return m_format;
    m_formatKnown = true;
    if (!m_byContent && !m_bytes.isEmpty()) {
        auto raw = std::make_unique<RawFrameSource>(m_bytes, m_rawPreview);
        if (raw->isOpen()) {
            m_source = std::move(raw);
            // A suffix the sniffer knows as RAW is kept; under any other name, bytes that LibRaw
            // opens are reported as "dng".
            const QString suffix
                = ContentSniffer::isRawSuffix(m_nameSuffix) ? m_nameSuffix : QStringLiteral("dng");
            m_format = { suffix, PictureBackend::Raw, QByteArray() };
            return m_format;
        }
    }
    m_format = ContentSniffer::sniff(m_bytes, m_nameSuffix);
    return m_format;
}

FrameSource *KitBitmapReader::source()
{
    if (!m_source) {
        m_source = makeSource();
        // The requested size outlives resetDecoding, so a decoder built here is told it again.
        if (m_source && m_decodeSize.isValid())
            m_source->setDecodeSize(m_decodeSize);
    }
    return m_source.get();
}

std::unique_ptr<FrameSource> KitBitmapReader::makeSource()
{
    const SniffedFormat &sniffed = format();
    switch (sniffed.backend) {
    case PictureBackend::Qt:
        return std::make_unique<QtFrameSource>(m_bytes, sniffed.qtFormat);
    case PictureBackend::Heif:
        return std::make_unique<HeifFrameSource>(m_bytes, m_asStored);
    case PictureBackend::Raw:
        return std::make_unique<RawFrameSource>(m_bytes, m_rawPreview);
    case PictureBackend::Qoi:
        return std::make_unique<QoiFrameSource>(m_bytes);
    // These have no decoder: size returns false, frameCount gives -1 and readFrame null, while
    // formatName still answers from the sniffed format.
    case PictureBackend::Jxr:
    case PictureBackend::None:
        break;
    }
    return nullptr;
}

// HEIF keeps its EXIF block apart from the picture; every other container is Exiv2's to read.
std::unique_ptr<IKMetadataReader> KitBitmapReader::readMetadata()
{
    if (m_bytes.isEmpty())
        return nullptr;
    // The EXIF block comes from a separate temporary source, so a decoder already in use keeps its
    // place.
    if (format().backend == PictureBackend::Heif)
        return ExivMetadataReader::fromTiffBlock(HeifFrameSource(m_bytes, true).exifBlock());
    return ExivMetadataReader::fromFile(m_bytes);
}

} // namespace platform
