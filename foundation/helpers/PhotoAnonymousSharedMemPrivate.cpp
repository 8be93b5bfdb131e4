/*
 * Stores one picture in an anonymous memory mapping as three consecutive parts: a fixed-size
 * header, the colour table and the pixel rows. Writing makes the mapping large enough, fills in
 * the header and hands the three parts to a walk that maps one window after another and copies the
 * overlapping bytes. Reading first maps and checks the header, then allocates memory and runs the
 * same walk in the other direction. The mapping and its capacity are the state shared between
 * calls, and a failed creation leaves the store without a mapping.
 */
#include "foundation/helpers/PhotoAnonymousSharedMemPrivate.h"

#include "foundation/core/LogFacade.h"
#include "platform/memory/LargeBuffer.h"

#include <QtEndian>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr const char *kInit = "PhotoAnonymousSharedMemPrivate::init";
constexpr const char *kWrite = "PhotoAnonymousSharedMemPrivate::write";
constexpr const char *kRead = "PhotoAnonymousSharedMemPrivate::read";

// The layout stores and QImage expects the line length Qt computes for a width and format.
// A header read back from the mapping may name any sizes: -1 when the count does not fit.
qint64 standardPixelBytes(qint64 width, qint64 height, QImage::Format format)
{
    const qint64 bits = QImage::toPixelFormat(format).bitsPerPixel();
    qint64 lineBits = 0;
    qint64 total = 0;
    if (width < 0 || height < 0 || __builtin_mul_overflow(width, bits, &lineBits)
        || __builtin_add_overflow(lineBits, 31, &lineBits)
        || __builtin_mul_overflow(lineBits >> 5 << 2, height, &total))
        return -1;
    return total;
}

void putLittleEndian(char *to, qint64 value)
{
    qToLittleEndian<qint64>(value, to);
}

} // namespace

PhotoAnonymousSharedMemPrivate::PhotoAnonymousSharedMemPrivate(platform::AnonymousMemory &memory)
    : m_memory(memory)
{
}

int PhotoAnonymousSharedMemPrivate::token() const
{
    // -1 stands for "no mapping" in the log lines.
    return m_mapping ? m_mapping->token() : -1;
}

bool PhotoAnonymousSharedMemPrivate::init(qint64 size)
{
    // The old mapping goes first, so its picture is lost even when the new one cannot be created.
    // m_capacity then keeps its old value, which is why callers test m_mapping before relying on
    // it.
    m_mapping.reset();
    int error = 0;
    if (size > 0 && size <= kMaxBytes)
        m_mapping = m_memory.create(size, error);
    if (!m_mapping) {
        logWriteFmtW(3, "", 0, kInit, u"photo", u"CreateFileMappingW fail[size:%d]", int(size),
                     kLogEnd);
        return false;
    }
    m_capacity = size;
    return true;
}

bool PhotoAnonymousSharedMemPrivate::write(const QImage &given)
{
    // Reading builds the picture with Qt's own line length; rows padded beyond it are stored
    // from a copy that has that length, or the stored picture could never be read back.
    const bool standardLines = given.isNull()
        || given.sizeInBytes() == standardPixelBytes(given.width(), given.height(), given.format());
    // Two rows of 3 RGB888 pixels padded to 16 bytes occupy 32 bytes instead of 24, so they are
    // copied. A null picture skips the comparison and is refused just below.
    const QImage picture = standardLines ? given : given.copy();
    if (picture.isNull()) {
        logWriteFmt(3, "", 0, kWrite, "photo", "image null[token:%d]", token(), kLogEnd);
        return false;
    }
    // Empty for formats without a colour table; that part then has length 0 and the walk passes
    // over it. This list and picture must both live until walk() returns, since the stages point
    // into their memory.
    const QVector<QRgb> colours = picture.colorTable();
    Header header;
    header.pixelBytes = picture.sizeInBytes();
    header.width = picture.width();
    header.height = picture.height();
    header.colourBytes = 4 * qint64(colours.size());
    header.format = qint32(picture.format());
    const qint64 need = kHeaderBytes + header.colourBytes + header.pixelBytes;
    if (!m_mapping) {
        if (!init(need) || !m_mapping) {
            logWriteFmt(3, "", 0, kWrite, "photo", "invalid token[token:%d]", token(), kLogEnd);
            return false;
        }
    } else if (m_capacity < need && (!init(need) || !m_mapping)) {
        logWriteFmt(3, "", 0, kWrite, "photo", "expansion failed", kLogEnd);
        return false;
    }

    // Zero-filled so that header bytes without a field have a fixed value. The offsets 0, 8, 16,
    // 24 and 32 must match those in readHeader().
    char headerBytes[kHeaderBytes] = {};
    putLittleEndian(headerBytes, header.pixelBytes);
    putLittleEndian(headerBytes + 8, header.width);
    putLittleEndian(headerBytes + 16, header.height);
    putLittleEndian(headerBytes + 24, header.colourBytes);
    qToLittleEndian<qint32>(header.format, headerBytes + 32);
    // The casts drop const because Stage serves both directions; with toMapping true the walk just
    // reads from these pointers.
    const Stages stages { { { headerBytes, kHeaderBytes },
                            { reinterpret_cast<char *>(const_cast<QRgb *>(colours.constData())),
                              header.colourBytes },
                            { reinterpret_cast<char *>(const_cast<uchar *>(picture.constBits())),
                              header.pixelBytes } } };
    return walk(stages, true, kWrite, header);
}

bool PhotoAnonymousSharedMemPrivate::readHeader(Header &header)
{
    int error = 0;
    const char *view
        = static_cast<const char *>(m_mapping->mapWindow(0, kHeaderBytes, false, error));
    if (!view) {
        logWriteFmt(3, "", 0, kRead, "photo",
                    "MapViewOfFile exception[token:%d, readsize:%d, err:%d]", token(),
                    int(kHeaderBytes), error, kLogEnd);
        return false;
    }
    // The fields are copied out before the window is unmapped. They are raw values here, and sizes
    // must not be used until headerFits() has accepted them.
    header.pixelBytes = qFromLittleEndian<qint64>(view);
    header.width = qFromLittleEndian<qint64>(view + 8);
    header.height = qFromLittleEndian<qint64>(view + 16);
    header.colourBytes = qFromLittleEndian<qint64>(view + 24);
    header.format = qFromLittleEndian<qint32>(view + 32);
    m_mapping->unmapWindow(const_cast<char *>(view), 0, kHeaderBytes);
    return true;
}

// The store trusts only what fits its mapping and what QImage will read back safely.
bool PhotoAnonymousSharedMemPrivate::headerFits(const Header &header) const
{
    constexpr qint64 kMaxSide = std::numeric_limits<int>::max();
    // This comes first because the cast to QImage::Format at the end needs a number inside the
    // enum's range.
    if (header.format <= QImage::Format_Invalid || header.format >= QImage::NImageFormats)
        return false;
    if (header.width <= 0 || header.width > kMaxSide || header.height <= 0
        || header.height > kMaxSide || header.colourBytes < 0 || header.pixelBytes <= 0)
        return false;
    // Each length is compared alone before the sum, so a huge value from the mapping is refused
    // before it can overflow the addition.
    if (header.colourBytes > m_capacity || header.pixelBytes > m_capacity
        || kHeaderBytes + header.colourBytes + header.pixelBytes > m_capacity)
        return false;
    // QImage will step through the buffer with Qt's own line length, so a pixel count that
    // differs, even a smaller one that fits the mapping, would make it read wrong rows or past the
    // end.
    return header.pixelBytes
        == standardPixelBytes(header.width, header.height, QImage::Format(header.format));
}

bool PhotoAnonymousSharedMemPrivate::read(QImage &out)
{
    if (!m_mapping) {
        logWriteFmt(3, "", 0, kRead, "photo", "invalid token[token:%d]", token(), kLogEnd);
        return false;
    }
    Header header;
    if (!readHeader(header))
        return false;
    // A colour entry takes 4 bytes, so any remainder means the length is not a colour table's.
    if (header.colourBytes % 4 != 0) {
        logWriteFmt(3, "", 0, kRead, "photo", "colortable size err[token:%d, colortablesize:%d]",
                    token(), int(header.colourBytes), kLogEnd);
        return false;
    }
    // A mapping that was created but never written holds only zeros.
    if (header.pixelBytes == 0 && header.width == 0 && header.height == 0 && header.colourBytes == 0
        && header.format == 0) {
        // Success with a null picture: callers that need pixels must test out as well as the
        // return value.
        out = QImage();
        return true;
    }
    if (!headerFits(header)) {
        logWriteFmt(3, "", 0, kRead, "photo",
                    "header size err[token:%d, size:%d, colortablesize:%d]", token(),
                    int(header.pixelBytes), int(header.colourBytes), kLogEnd);
        return false;
    }
    // Must be memory that std::free accepts, since both the error paths and the QImage release it
    // that way.
    auto *pixels = static_cast<uchar *>(platform::allocateLargeBuffer(header.pixelBytes));
    if (!pixels) {
        logWriteFmt(3, "", 0, kRead, "photo", "malloc fail[token:%d, size:%d]", token(),
                    int(header.pixelBytes), kLogEnd);
        return false;
    }
    QVector<QRgb> colours(int(header.colourBytes / 4));
    // The header was read already. Its stage has no target but keeps its length, so the colour
    // table and pixels are still found at their right offsets.
    const Stages stages { { { nullptr, kHeaderBytes },
                            { reinterpret_cast<char *>(colours.data()), header.colourBytes },
                            { reinterpret_cast<char *>(pixels), header.pixelBytes } } };
    if (!walk(stages, false, kRead, header)) {
        std::free(pixels);
        return false;
    }
    // From here the picture owns the buffer and frees it with its last copy. A null result has not
    // taken it over, hence the free by hand below.
    QImage picture(pixels, int(header.width), int(header.height), QImage::Format(header.format),
                   std::free, pixels);
    if (picture.isNull()) {
        std::free(pixels);
        return false;
    }
    if (!colours.isEmpty())
        picture.setColorTable(colours);
    // Assigned last, so any failure above leaves the caller's picture untouched.
    out = picture;
    return true;
}

bool PhotoAnonymousSharedMemPrivate::walk(const Stages &stages, bool toMapping,
                                          const char *function, const Header &header)
{
    qint64 total = 0;
    for (const Stage &stage : stages)
        total += stage.length;
    // One window is mapped at a time, and the last may be shorter: 10 bytes in windows of 4 would
    // go as 4, 4 and 2. A window that cannot be mapped ends the walk, with the earlier ones
    // already copied.
    for (qint64 offset = 0; offset < total; offset += kWindowBytes) {
        const qint64 length = qMin(total - offset, kWindowBytes);
        int error = 0;
        char *view = static_cast<char *>(m_mapping->mapWindow(offset, length, toMapping, error));
        logWriteFmt(3, "", 0, function, "photo",
                    "MapViewOfFile exception[token:%d, size:%d, colortablesize:%d, readsize:%d, "
                    "err:%d]",
                    token(), int(header.pixelBytes), int(header.colourBytes), int(length), error,
                    kLogEnd);
        if (!view)
            return false;
        copyWindow(view, offset, length, stages, toMapping, function, header);
        m_mapping->unmapWindow(view, offset, length);
    }
    return true;
}

void PhotoAnonymousSharedMemPrivate::copyWindow(char *view, qint64 offset, qint64 length,
                                                const Stages &stages, bool toMapping,
                                                const char *function, const Header &header)
{
    const int size = int(header.pixelBytes);
    const int colourSize = int(header.colourBytes);
    qint64 stageStart = 0;
    for (size_t index = 0; index < stages.size(); ++index) {
        const Stage &stage = stages[index];
        // The overlap of this part with the window, in offsets from the start of the mapping. With
        // parts of 40, 1024 and 5000 bytes and a first window of 4096, the pixels begin at 1064
        // and 3032 of their bytes are copied.
        const qint64 from = qMax(stageStart, offset);
        const qint64 to = qMin(stageStart + stage.length, offset + length);
        // Advanced before the skip so that later parts keep their position; from here on
        // stageStart is this part's end.
        stageStart += stage.length;
        if (from >= to)
            continue;
        const int room = int(offset + length - from);
        if (index == 0 && toMapping)
            logWriteFmt(3, "", 0, function, "photo",
                        "read header[token:%d, size:%d, colortablesize:%d, readsize:%d, "
                        "readsize_left:%d, err:%d]",
                        token(), size, colourSize, int(length), int(length - kHeaderBytes), 0,
                        kLogEnd);
        else if (index == 1)
            logWriteFmt(3, "", 0, function, "photo",
                        "read colortable[token:%d, size:%d, colortablesize:%d, readsize:%d, "
                        "readsize_left:%d, err:%d]",
                        token(), size, colourSize, int(length), room, 0, kLogEnd);
        else if (index == 2)
            logWriteFmt(3, "", 0, function, "photo",
                        "read pixvalue[token:%d, size:%d, colortablesize:%d, readsize:%d, "
                        "readsize_left:%d, readpix_left:%d, err:%d]",
                        token(), size, colourSize, int(length), room, int(stageStart - from), 0,
                        kLogEnd);
        if (!stage.bytes)
            continue;
        char *inMapping = view + (from - offset);
        // Subtracting the length gives the part's start again. In the second window of that
        // example, 4096 - 1064 continues at pixel byte 3032, where the first one stopped.
        char *inMemory = stage.bytes + (from - (stageStart - stage.length));
        if (toMapping)
            std::memcpy(inMapping, inMemory, size_t(to - from));
        else
            std::memcpy(inMemory, inMapping, size_t(to - from));
    }
}
