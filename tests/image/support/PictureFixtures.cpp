/*
 * Makes test pictures in memory and stores them through Qt, Exiv2, libheif, giflib, minizip and
 * zlib. The byte builders return a QByteArray that writeBytes can put on disk, and exifTiffBlock
 * returns the block that writeHeic attaches. The file writers answer false on failure, after
 * closing or releasing what they opened, so a test only has to check the result. The two metafile
 * builders write their records first, because the headers in front of them hold the total size.
 */
#include "PictureFixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QPainter>
#include <exiv2/exiv2.hpp>
#include <gif_lib.h>
#include <libheif/heif.h>
#include <minizip/zip.h>
#include <vector>
#include <zlib.h>

// Both sides must be at least 2: the corners are set in turn, so in a picture one pixel wide the
// green would replace the red. Four different colours make a turned or mirrored picture visible.
QImage cornerImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(width - 1, 0, Qt::green);
    image.setPixelColor(0, height - 1, Qt::blue);
    image.setPixelColor(width - 1, height - 1, Qt::black);
    return image;
}

bool writePicture(const QString &path, const QImage &image, const char *format)
{
    return image.save(path, format, 100);
}

// Replaces an existing file; a short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

namespace {

// Assigning through the key adds a missing tag or replaces its value, and Exiv2 parses the text by
// the tag's type. A malformed key throws: writeExif turns that into false, exifTiffBlock lets it
// reach the caller.
void fill(Exiv2::ExifData &exif, const ExifTags &tags)
{
    for (const auto &tag : tags)
        exif[tag.first.toStdString()] = tag.second.toStdString();
}

} // namespace

bool writeExif(const QString &path, const ExifTags &tags, const QByteArray &thumbnailJpeg)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        // The present metadata is read first, so that tags not named in the list survive the
        // write.
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        fill(exif, tags);
        if (!thumbnailJpeg.isEmpty())
            Exiv2::ExifThumb(exif).setJpegThumbnail(
                reinterpret_cast<const Exiv2::byte *>(thumbnailJpeg.constData()),
                long(thumbnailJpeg.size()));
        image->setExifData(exif);
        image->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QByteArray exifTiffBlock(const ExifTags &tags)
{
    Exiv2::ExifData exif;
    fill(exif, tags);
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    return QByteArray(reinterpret_cast<const char *>(blob.data()), int(blob.size()));
}

bool writeHeic(const QString &path, const QImage &image, const QByteArray &exifBlock)
{
    // Three bytes per pixel without alpha, the layout of the interleaved RGB plane below.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_image *picture = nullptr;
    heif_image_handle *handle = nullptr;
    bool written = false;
    // The chain stops at the first failing call, which leaves the later pointers null; the
    // releases at the end test for that.
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code
            == heif_error_Ok
        && heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                             heif_chroma_interleaved_RGB, &picture)
                .code
            == heif_error_Ok
        && heif_image_add_plane(picture, heif_channel_interleaved, rgb.width(), rgb.height(), 8)
                .code
            == heif_error_Ok) {
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
        // Rows are copied one by one because the two strides can differ: a row of 5 pixels has 15
        // bytes of colour, QImage pads it to 16, and libheif picks its own stride.
        for (int y = 0; y < rgb.height(); ++y)
            memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width() * 3));
        // The EXIF block is attached to the image handle, which exists only after encoding, and
        // the file is written last so that it holds both.
        written = heif_context_encode_image(context, picture, encoder, nullptr, &handle).code
                == heif_error_Ok
            && heif_context_add_exif_metadata(context, handle, exifBlock.constData(),
                                              exifBlock.size())
                    .code
                == heif_error_Ok
            && heif_context_write_to_file(context, QFile::encodeName(path).constData()).code
                == heif_error_Ok;
    }
    if (handle)
        heif_image_handle_release(handle);
    if (picture)
        heif_image_release(picture);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return written;
}

bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    zipFile archive = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        return false;
    bool written = true;
    for (const auto &entry : entries) {
        const QByteArray name = entry.first.toUtf8();
        // After one failure written stays false and the remaining entries are skipped.
        written = written
            && zipOpenNewFileInZip64(archive, name.constData(), nullptr, nullptr, 0, nullptr, 0,
                                     nullptr, Z_DEFLATED, Z_BEST_SPEED, 1)
                == ZIP_OK
            && zipWriteInFileInZip(archive, entry.second.constData(), unsigned(entry.second.size()))
                == ZIP_OK
            && zipCloseFileInZip(archive) == ZIP_OK;
    }
    // zipClose stands first so that the archive is closed even when an entry failed.
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

namespace {

// length is the size the extension declares, which need not fit the control data: giflib fills 4
// bytes and the rest stay zero. It may be at most 8, the size of the buffer.
bool putControl(GifFileType *gif, int length)
{
    if (length == 0)
        return true;
    GraphicsControlBlock control {};
    control.DelayTime = 10;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType bytes[8] = {};
    EGifGCBToExtension(&control, bytes);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, bytes) == GIF_OK;
}

bool putFrame(GifFileType *gif, const GifFrameSpec &frame)
{
    if (!putControl(gif, frame.control)
        || EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr)
            != GIF_OK)
        return false;
    // One row serves the whole frame, as its pixels all have the same palette index.
    std::vector<GifPixelType> line(size_t(frame.width), GifPixelType(frame.colourIndex));
    for (int y = 0; y < frame.height; ++y) {
        if (EGifPutLine(gif, line.data(), frame.width) != GIF_OK)
            return false;
    }
    return true;
}

} // namespace

bool writeGif(const QString &path, int screenWidth, int screenHeight,
              const QList<GifFrameSpec> &frames)
{
    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    const GifColorType colours[4]
        = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 255 } };
    // giflib accepts only a power of two as the number of colours.
    ColorMapObject *palette = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    bool written = EGifPutScreenDesc(gif, screenWidth, screenHeight, 2, 0, palette) == GIF_OK;
    for (const GifFrameSpec &frame : frames)
        written = written && putFrame(gif, frame);
    // giflib has copied the palette into its file object by now, so it can be freed before the
    // file is closed.
    GifFreeMapObject(palette);
    return EGifCloseFile(gif, &error) == GIF_OK && written;
}

bool writeGzip(const QString &path, const QByteArray &bytes)
{
    gzFile file = gzopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    const bool written = gzwrite(file, bytes.constData(), unsigned(bytes.size())) == bytes.size();
    // gzclose flushes what is still buffered, so a write error may show only here.
    return gzclose(file) == Z_OK && written;
}

namespace {

class LittleEndianWriter
{
public:
    LittleEndianWriter()
        : m_stream(&m_bytes, QIODevice::WriteOnly)
    {
        m_stream.setByteOrder(QDataStream::LittleEndian);
    }
    LittleEndianWriter &u16(int value)
    {
        m_stream << quint16(value);
        return *this;
    }
    // Takes 64 bits so that values above the int range, such as 0x9AC6CDD7, arrive unchanged.
    LittleEndianWriter &u32(qint64 value)
    {
        m_stream << quint32(value);
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    // Must stay before m_stream, whose constructor takes its address.
    QByteArray m_bytes;
    QDataStream m_stream;
};

quint32 colourRef(const QColor &colour)
{
    // Red goes into the lowest byte: (255, 128, 0) gives 255 + 128 * 256 = 0x80FF.
    return quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
}

} // namespace

QByteArray placeableWmf(int width, int height, const QColor &colour)
{
    LittleEndianWriter records;
    // Each record starts with its own length in 16-bit words, that field included: here 2 + 1 + 2
    // = 5. Adding or dropping a field means changing this number.
    records.u32(5).u16(0x020B).u16(0).u16(0);
    records.u32(5).u16(0x020C).u16(height).u16(width);
    records.u32(7).u16(0x02FC).u16(0).u32(colourRef(colour)).u16(0);
    records.u32(4).u16(0x012D).u16(0);
    records.u32(7).u16(0x041B).u16(height).u16(width).u16(0).u16(0);
    records.u32(3).u16(0);
    const QByteArray body = records.bytes();
    // The 18-byte header counts too: the records take 5 + 5 + 7 + 4 + 7 + 3 = 31 words or 62
    // bytes, so words is (18 + 62) / 2 = 40.
    const int words = (18 + body.size()) / 2;

    LittleEndianWriter placeable;
    placeable.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(width).u16(height).u16(96).u32(0);
    QByteArray header = placeable.bytes();
    quint16 checksum = 0;
    // The checksum is the XOR of the ten little-endian words before it.
    for (int at = 0; at < 20; at += 2)
        checksum ^= quint16(uchar(header[at]) | uchar(header[at + 1]) << 8);
    LittleEndianWriter rest;
    rest.u16(checksum);
    rest.u16(1).u16(9).u16(0x0300).u32(words).u16(1).u32(7).u16(0);
    return header + rest.bytes() + body;
}

QByteArray emfRectangle(int width, int height, const QColor &colour)
{
    LittleEndianWriter records;
    // These records state their length in bytes, the two leading fields included: six 32-bit
    // fields make 24.
    records.u32(39).u32(24).u32(1).u32(0).u32(colourRef(colour)).u32(0);
    records.u32(37).u32(12).u32(1);
    records.u32(43).u32(24).u32(0).u32(0).u32(width).u32(height);
    records.u32(14).u32(20).u32(0).u32(16).u32(20);
    const QByteArray body = records.bytes();

    LittleEndianWriter header;
    header.u32(1).u32(88);
    // The bounds are inclusive, hence the - 1. The frame after them is in hundredths of a
    // millimetre, so 96 pixels give 2540.
    header.u32(0).u32(0).u32(width - 1).u32(height - 1);
    header.u32(0).u32(0).u32(width * 2540 / 96).u32(height * 2540 / 96);
    // The total size is the 88 header bytes plus the records, 88 + 80 = 168, and the 5 counts the
    // header along with the four records.
    header.u32(0x464D4520).u32(0x10000).u32(88 + body.size()).u32(5).u16(2).u16(0);
    header.u32(0).u32(0).u32(0);
    header.u32(1920).u32(1080).u32(508).u32(286);
    return header.bytes() + body;
}
