/*
 * Decodes the primary picture of a HEIF container through libheif and hands out its EXIF block.
 * The constructor opens the container and keeps the primary picture's handle; when that fails the
 * handle stays null, and the methods that need it report failure. readFrame gives the picture
 * once, scaled to the size set before the call. The container is read in place, so the caller's
 * bytes must stay alive and unchanged as long as this object.
 */
#include "platform/photokit/HeifFrameSource.h"

#include <libheif/heif.h>
#include <limits>
#include <vector>

namespace platform {

namespace {

// An EXIF item begins with the big-endian offset from its end to the TIFF header.
QByteArray tiffPartOfExifItem(const QByteArray &item)
{
    if (item.size() < 4)
        return QByteArray();
    const auto *bytes = reinterpret_cast<const uchar *>(item.constData());
    const quint32 offset = quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16
        | quint32(bytes[2]) << 8 | quint32(bytes[3]);
    // Compared without adding 4 to the offset, which could wrap around in 32 bits. In a 100-byte
    // item an offset of 96 still passes and leaves an empty part.
    if (offset > quint32(item.size() - 4))
        return QByteArray();
    // The offset counts from behind its own four bytes: an offset of 6 skips 10 bytes in all.
    const QByteArray tiff = item.mid(int(4 + offset));
    // Some writers point at the "Exif" marker of JPEG's APP1 segment instead.
    return tiff.startsWith(QByteArray("Exif\0\0", 6)) ? tiff.mid(6) : tiff;
}

} // namespace

HeifFrameSource::HeifFrameSource(const QByteArray &bytes, bool asStored)
    : m_asStored(asStored)
    , m_context(heif_context_alloc())
{
    if (!m_context)
        return;
    const heif_error read = heif_context_read_from_memory_without_copy(
        m_context, bytes.constData(), size_t(bytes.size()), nullptr);
    // Either failure leaves the handle null, so the other methods have a single pointer to test.
    if (read.code != heif_error_Ok
        || heif_context_get_primary_image_handle(m_context, &m_primary).code != heif_error_Ok)
        m_primary = nullptr;
}

HeifFrameSource::~HeifFrameSource()
{
    // The handle is released before the context it was taken from.
    if (m_primary)
        heif_image_handle_release(m_primary);
    if (m_context)
        heif_context_free(m_context);
}

bool HeifFrameSource::size(int &width, int &height)
{
    if (!m_primary)
        return false;
    width = heif_image_handle_get_width(m_primary);
    height = heif_image_handle_get_height(m_primary);
    return width > 0 && height > 0;
}

void HeifFrameSource::setDecodeSize(const QSize &size)
{
    m_decodeSize = size;
}

int HeifFrameSource::frameCount()
{
    // A container that could not be opened answers -1, not 0.
    return m_primary ? 1 : -1;
}

QImage HeifFrameSource::readFrame()
{
    if (!m_primary || m_frameRead)
        return QImage();
    // Set before decoding, so a failed attempt is not repeated: a second call gives a null image
    // whatever the first gave.
    m_frameRead = true;
    heif_decoding_options *options = heif_decoding_options_alloc();
    options->ignore_transformations = m_asStored ? 1 : 0;
    heif_image *decoded = nullptr;
    // Interleaved RGBA has the byte order of QImage's Format_RGBA8888, so the pixels need no
    // conversion.
    const heif_error error = heif_decode_image(m_primary, &decoded, heif_colorspace_RGB,
                                               heif_chroma_interleaved_RGBA, options);
    heif_decoding_options_free(options);
    if (error.code != heif_error_Ok || !decoded)
        return QImage();
    int stride = 0;
    const uint8_t *pixels
        = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    QImage frame;
    // The inner QImage only borrows libheif's pixels, with libheif's row stride; copy() gives the
    // frame its own before the release below frees them.
    if (pixels && width > 0 && height > 0)
        frame = QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
    heif_image_release(decoded);
    // The picture is decoded whole and scaled afterwards, so a small target does not lower the
    // memory the decode takes. The target's proportions are used as given.
    if (!frame.isNull() && m_decodeSize.isValid() && frame.size() != m_decodeSize)
        frame = frame.scaled(m_decodeSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return frame;
}

QByteArray HeifFrameSource::exifBlock() const
{
    if (!m_primary)
        return QByteArray();
    const int count = heif_image_handle_get_number_of_metadata_blocks(m_primary, "Exif");
    if (count <= 0)
        return QByteArray();
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    heif_image_handle_get_list_of_metadata_block_IDs(m_primary, "Exif", ids.data(), count);
    // Only the first EXIF block is used, even when the picture has several.
    const size_t size = heif_image_handle_get_metadata_size(m_primary, ids.front());
    // The size is checked against int because the cast below would otherwise cut it.
    if (size == 0 || size > size_t(std::numeric_limits<int>::max()))
        return QByteArray();
    QByteArray item(int(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(m_primary, ids.front(), item.data()).code != heif_error_Ok)
        return QByteArray();
    return tiffPartOfExifItem(item);
}

} // namespace platform
