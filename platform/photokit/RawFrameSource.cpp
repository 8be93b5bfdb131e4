/*
 * Turns camera RAW bytes into one frame with LibRaw. The constructor opens the data, and readFrame
 * takes the embedded preview if that is preferred, falling back to developing the sensor data when
 * no usable preview comes out. Both ways end in a QImage that owns its pixels and is then fitted
 * to the decode size.
 */
#include "platform/photokit/RawFrameSource.h"

#include <QBuffer>
#include <QImageReader>
#include <libraw/libraw.h>

namespace platform {

namespace {

struct ProcessedImageRelease
{
    void operator()(libraw_processed_image_t *image) const { LibRaw::dcraw_clear_mem(image); }
};
using ProcessedImage = std::unique_ptr<libraw_processed_image_t, ProcessedImageRelease>;

QImage bitmapOf(const libraw_processed_image_t &image)
{
    // The pixels are read below as packed 8-bit RGB, so other layouts are refused.
    if (image.type != LIBRAW_IMAGE_BITMAP || image.colors != 3 || image.bits != 8)
        return QImage();
    const qint64 needed = qint64(image.width) * image.height * 3;
    if (image.width == 0 || image.height == 0 || qint64(image.data_size) < needed)
        return QImage();
    // The row length is given because these rows are unpadded, while QImage would otherwise expect
    // 4-byte alignment. The copy is needed since the caller frees the LibRaw block.
    return QImage(image.data, image.width, image.height, image.width * 3, QImage::Format_RGB888)
        .copy();
}

QImage jpegOf(const libraw_processed_image_t &image)
{
    QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(image.data), int(image.data_size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    return reader.read();
}

} // namespace

// LibRaw reads from this buffer again while unpacking, so the bytes must stay alive until
// readFrame is done.
RawFrameSource::RawFrameSource(const QByteArray &bytes, bool preferPreview)
    : m_raw(std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE))
    , m_preferPreview(preferPreview)
{
    m_raw->imgdata.params.user_flip = 0;
    m_open = m_raw->open_buffer(const_cast<char *>(bytes.constData()), size_t(bytes.size()))
        == LIBRAW_SUCCESS;
}

RawFrameSource::~RawFrameSource() = default;

bool RawFrameSource::size(int &width, int &height)
{
    if (!m_open)
        return false;
    width = m_raw->imgdata.sizes.width;
    height = m_raw->imgdata.sizes.height;
    return width > 0 && height > 0;
}

void RawFrameSource::setDecodeSize(const QSize &size)
{
    m_decodeSize = size;
}

int RawFrameSource::frameCount()
{
    return m_open ? 1 : -1;
}

QImage RawFrameSource::readFrame()
{
    if (!m_open || m_frameRead)
        return QImage();
    // Set before decoding, so a failed attempt is not repeated.
    m_frameRead = true;
    QImage frame = m_preferPreview ? previewFrame() : QImage();
    if (frame.isNull())
        frame = developedFrame();
    return scaledToDecodeSize(frame);
}

QImage RawFrameSource::previewFrame()
{
    if (m_raw->unpack_thumb() != LIBRAW_SUCCESS)
        return QImage();
    int error = 0;
    const ProcessedImage preview(m_raw->dcraw_make_mem_thumb(&error));
    if (!preview)
        return QImage();
    return preview->type == LIBRAW_IMAGE_JPEG ? jpegOf(*preview) : bitmapOf(*preview);
}

QImage RawFrameSource::developedFrame()
{
    // Half size merges each sensor cell into one pixel, which is faster but halves the width and
    // height. It must be set before unpacking and processing.
    m_raw->imgdata.params.half_size = 1;
    m_raw->imgdata.params.use_camera_wb = 1;
    if (m_raw->unpack() != LIBRAW_SUCCESS || m_raw->dcraw_process() != LIBRAW_SUCCESS)
        return QImage();
    int error = 0;
    const ProcessedImage developed(m_raw->dcraw_make_mem_image(&error));
    return developed ? bitmapOf(*developed) : QImage();
}

QImage RawFrameSource::scaledToDecodeSize(QImage frame) const
{
    if (frame.isNull() || !m_decodeSize.isValid() || frame.size() == m_decodeSize)
        return frame;
    // A preview may leave out the sensor's borders: keep its own aspect.
    return frame.scaled(m_decodeSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace platform
