/*
 * Decodes a QOI picture held in memory into one QImage. The constructor checks the header and
 * leaves m_channels at 0 when it rejects the data, which the other methods read as an unusable
 * source. readFrame walks the pixels row by row, while QoiChunks yields one pixel per call and
 * carries the run count and a table of 64 seen pixels between calls. A decode size counts only if
 * it is set before readFrame, which delivers its frame once.
 */
#include "platform/photokit/QoiFrameSource.h"

#include <array>

namespace platform {

namespace {

constexpr int kHeaderBytes = 14;
constexpr int kEndMarkerBytes = 8;
constexpr quint8 kOpRgb = 0xFE;
constexpr quint8 kOpRgba = 0xFF;
constexpr quint8 kOpIndex = 0x00;
constexpr quint8 kOpDiff = 0x40;
constexpr quint8 kOpLuma = 0x80;
constexpr quint8 kTagMask = 0xC0;

quint32 bigEndian32(const uchar *bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8
        | quint32(bytes[3]);
}

struct Pixel
{
    quint8 r = 0, g = 0, b = 0, a = 255;

    // The format fixes this formula, since index chunks name slots by it: opaque black lands in
    // slot 255 * 11 % 64 = 53.
    int hash() const { return (r * 3 + g * 5 + b * 7 + a * 11) % 64; }
    QRgb rgba() const { return qRgba(r, g, b, a); }
};

// Reads the chunk stream; every read is checked against the end of the data.
class QoiChunks
{
public:
    QoiChunks(const uchar *data, int size)
        : m_data(data)
        , m_end(size)
    {
    }

    // Updates pixel in place, because difference and run chunks build on the previous value; the
    // caller must pass the same object on each call.
    bool next(Pixel &pixel)
    {
        if (m_run > 0) {
            --m_run;
            return true;
        }
        if (m_at >= m_end)
            return false;
        const quint8 op = m_data[m_at++];
        // Both literal opcodes also carry the run tag's bits, so they must be tested before the
        // switch.
        if (op == kOpRgb || op == kOpRgba)
            return readLiteral(pixel, op == kOpRgba);
        switch (op & kTagMask) {
        case kOpIndex:
            // The tag bits are zero here, so op itself is a slot from 0 to 63.
            pixel = m_index[op];
            break;
        case kOpDiff:
            // Two bits stand for -2 to 1, and the sum wraps in eight bits: red 0 with bits 00
            // becomes 254.
            pixel.r += ((op >> 4) & 3) - 2;
            pixel.g += ((op >> 2) & 3) - 2;
            pixel.b += (op & 3) - 2;
            break;
        case kOpLuma: {
            if (m_at >= m_end)
                return false;
            const quint8 second = m_data[m_at++];
            // Red and blue are stored relative to green: bytes 0xA5 0x9A give green +5, red 5 - 8
            // + 9 = +6 and blue 5 - 8 + 10 = +7.
            const int green = (op & 0x3F) - 32;
            pixel.r += green - 8 + ((second >> 4) & 0x0F);
            pixel.g += green;
            pixel.b += green - 8 + (second & 0x0F);
            break;
        }
        default:
            // This call already delivers the first pixel of the run, so 0xC4 leaves 4 repeats and
            // yields 5 pixels.
            m_run = op & 0x3F;
            break;
        }
        m_index[pixel.hash()] = pixel;
        return true;
    }

private:
    bool readLiteral(Pixel &pixel, bool withAlpha)
    {
        const int count = withAlpha ? 4 : 3;
        if (m_at + count > m_end)
            return false;
        pixel.r = m_data[m_at];
        pixel.g = m_data[m_at + 1];
        pixel.b = m_data[m_at + 2];
        if (withAlpha)
            pixel.a = m_data[m_at + 3];
        m_at += count;
        m_index[pixel.hash()] = pixel;
        return true;
    }

    const uchar *m_data;
    int m_end;
    int m_at = 0;
    int m_run = 0;
    std::array<Pixel, 64> m_index {};
};

} // namespace

// The bytes are not copied, so the caller's buffer must stay alive and unchanged until the frame
// is read.
QoiFrameSource::QoiFrameSource(const QByteArray &bytes)
    : m_bytes(QByteArray::fromRawData(bytes.constData(), bytes.size()))
{
    if (m_bytes.size() < kHeaderBytes + kEndMarkerBytes || !m_bytes.startsWith("qoif"))
        return;
    const auto *header = reinterpret_cast<const uchar *>(m_bytes.constData());
    const quint32 width = bigEndian32(header + 4);
    const quint32 height = bigEndian32(header + 8);
    const quint8 channels = header[12];
    if (width == 0 || height == 0 || (channels != 3 && channels != 4)
        || quint64(width) * height > quint64(kMaxPixels))
        return;
    m_width = width;
    m_height = height;
    m_channels = channels;
}

bool QoiFrameSource::size(int &width, int &height)
{
    if (m_channels == 0)
        return false;
    width = int(m_width);
    height = int(m_height);
    return true;
}

void QoiFrameSource::setDecodeSize(const QSize &size)
{
    m_decodeSize = size;
}

int QoiFrameSource::frameCount()
{
    return m_channels == 0 ? -1 : 1;
}

QImage QoiFrameSource::readFrame()
{
    if (m_channels == 0 || m_frameRead)
        return QImage();
    m_frameRead = true;
    QImage frame = decode();
    if (!frame.isNull() && m_decodeSize.isValid() && frame.size() != m_decodeSize)
        frame = frame.scaled(m_decodeSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return frame;
}

// A stream that ends before the last pixel is a broken file, not a picture with a black end.
QImage QoiFrameSource::decode() const
{
    QImage frame(int(m_width), int(m_height),
                 m_channels == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (frame.isNull())
        return QImage();
    const auto *data = reinterpret_cast<const uchar *>(m_bytes.constData());
    // The end marker is kept out of the range, so its bytes are never taken for chunks.
    QoiChunks chunks(data + kHeaderBytes, m_bytes.size() - kHeaderBytes - kEndMarkerBytes);
    Pixel pixel;
    for (int y = 0; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (!chunks.next(pixel))
                return QImage();
            line[x] = pixel.rgba();
        }
    }
    return frame;
}

} // namespace platform
