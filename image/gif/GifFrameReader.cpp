/*
 * Decodes the first picture of a GIF held in memory, using giflib. GifFrameReader::frame0 opens a
 * giflib handle that pulls its input from m_bytes through readMemory, and passes that handle to a
 * GifWalk. The walk handles records in file order and keeps the decoded picture until the caller
 * fetches it. The handle is a forward-only cursor, so each record has to be consumed to its end
 * before the next record type is requested. A failure at any step ends in a null image.
 */
#include "image/gif/GifFrameReader.h"

#include <gif_lib.h>
#include <memory>
#include <vector>

namespace {

struct MemoryInput
{
    // Borrowed, so the byte array has to outlive the giflib handle that reads through it.
    const QByteArray *bytes;
    int at = 0;
};

// A short count is how giflib learns that the data has ended. With 10 bytes, a position of 8 and a
// request for 5, two bytes are copied and the position becomes 10; the next call returns 0.
int readMemory(GifFileType *gif, GifByteType *buffer, int length)
{
    auto *input = static_cast<MemoryInput *>(gif->UserData);
    const int count = qBound(0, length, input->bytes->size() - input->at);
    memcpy(buffer, input->bytes->constData() + input->at, size_t(count));
    input->at += count;
    return count;
}

struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

class GifWalk
{
public:
    GifWalk(GifFileType *gif, qint64 maxPixels)
        : m_gif(gif)
        , m_maxPixels(maxPixels)
    {
    }

    // The loop body runs before the terminator test because the type is only known once a record
    // has been read. In WholeFile mode a bad record after frame 0 still gives false, although
    // m_frame0 is already filled.
    bool run(GifFrameReader::Walk walk)
    {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        do {
            if (DGifGetRecordType(m_gif, &type) == GIF_ERROR)
                return false;
            if (type == IMAGE_DESC_RECORD_TYPE && !readImage())
                return false;
            if (type == EXTENSION_RECORD_TYPE && !readExtension())
                return false;
            // Tested after the record was handled, so this mode stops right behind frame 0 and
            // never looks at the rest of the file.
            if (walk == GifFrameReader::Walk::UpToFrame0 && !m_frame0.isNull())
                return true;
        } while (type != TERMINATE_RECORD_TYPE);
        return !m_frame0.isNull();
    }

    QImage frame0() const { return m_frame0; }

private:
    bool readImage()
    {
        if (DGifGetImageDesc(m_gif) == GIF_ERROR)
            return false;
        const GifImageDesc &desc = m_gif->Image;
        // A screen 100 wide rejects a picture at Left 60 with Width 50, because 110 exceeds it.
        if (desc.Left < 0 || desc.Top < 0 || desc.Width <= 0 || desc.Height <= 0
            || desc.Left + desc.Width > m_gif->SWidth || desc.Top + desc.Height > m_gif->SHeight)
            return false;
        // Counted before decoding, so readExtension can tell whether the first picture has already
        // gone by.
        const bool first = m_frames++ == 0;
        return first ? decodeFrame0() : skipImageData();
    }

    // Steps over the compressed blocks without unpacking them; giflib sets block to null after the
    // last one, which leaves the cursor at the next record.
    bool skipImageData()
    {
        int codeSize = 0;
        GifByteType *block = nullptr;
        if (DGifGetCode(m_gif, &codeSize, &block) == GIF_ERROR)
            return false;
        while (block) {
            if (DGifGetCodeNext(m_gif, &block) == GIF_ERROR)
                return false;
        }
        return true;
    }

    bool decodeFrame0()
    {
        const GifImageDesc &desc = m_gif->Image;
        // Multiplied in 64 bits, since 65535 x 65535 does not fit an int, and tested before the
        // buffers are allocated so that maxPixels bounds their size.
        if (qint64(desc.Width) * desc.Height > m_maxPixels)
            return false;
        std::vector<GifPixelType> indices(size_t(desc.Width) * size_t(desc.Height));
        if (!readIndices(indices))
            return false;
        // A picture's own colour table takes precedence over the one shared by the whole screen.
        const ColorMapObject *colours = desc.ColorMap ? desc.ColorMap : m_gif->SColorMap;
        if (!colours)
            return false;
        QImage frame(desc.Width, desc.Height, QImage::Format_ARGB32_Premultiplied);
        if (frame.isNull())
            return false;
        for (int y = 0; y < desc.Height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
            for (int x = 0; x < desc.Width; ++x)
                line[x] = colourOf(*colours, indices[size_t(y) * size_t(desc.Width) + size_t(x)]);
        }
        m_frame0 = frame;
        return true;
    }

    // Interlaced pictures store their rows in four passes.
    bool readIndices(std::vector<GifPixelType> &indices)
    {
        const GifImageDesc &desc = m_gif->Image;
        // For 10 rows the passes fill 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9, so
        // every row is written once.
        const int starts[] = { 0, 4, 2, 1 };
        const int steps[] = { 8, 8, 4, 2 };
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int step = desc.Interlace ? steps[pass] : 1;
            for (int y = desc.Interlace ? starts[pass] : 0; y < desc.Height; y += step) {
                GifPixelType *row = indices.data() + size_t(y) * size_t(desc.Width);
                // Lines arrive in file order; choosing the destination row is all that undoes the
                // interlacing.
                if (DGifGetLine(m_gif, row, desc.Width) == GIF_ERROR)
                    return false;
            }
        }
        return true;
    }

    QRgb colourOf(const ColorMapObject &colours, GifPixelType index) const
    {
        // Zero is fully transparent, and an index past the end of the table is drawn the same way
        // instead of being looked up. Other colours are opaque, so premultiplying would not change
        // them.
        if (index == m_transparentIndex || index >= colours.ColorCount)
            return 0;
        const GifColorType &colour = colours.Colors[index];
        return qRgb(colour.Red, colour.Green, colour.Blue);
    }

    bool readExtension()
    {
        int code = 0;
        GifByteType *block = nullptr;
        if (DGifGetExtension(m_gif, &code, &block) == GIF_ERROR)
            return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            // The block's first byte is its length and the payload follows it.
            GraphicsControlBlock control {};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_ERROR)
                return false;
            // A control extension applies to the picture after it, so those met after frame 0 must
            // not change its transparent index.
            if (m_frames == 0)
                m_transparentIndex = control.TransparentColor;
        }
        // Remaining sub-blocks have to be drained, or the next record type would be read from the
        // middle of this extension.
        while (block) {
            if (DGifGetExtensionNext(m_gif, &block) == GIF_ERROR)
                return false;
        }
        return true;
    }

    GifFileType *m_gif;
    qint64 m_maxPixels;
    int m_frames = 0;
    int m_transparentIndex = NO_TRANSPARENT_COLOR;
    QImage m_frame0;
};

} // namespace

GifFrameReader::GifFrameReader(const QByteArray &bytes)
    : m_bytes(bytes)
{
}

QImage GifFrameReader::frame0(Walk walk, qint64 maxPixels) const
{
    // Declared before the handle so that it is destroyed after it; giflib holds its address as
    // UserData.
    MemoryInput input { &m_bytes };
    int error = 0;
    GifHandle gif(DGifOpen(&input, readMemory, &error));
    if (!gif)
        return QImage();
    GifWalk steps(gif.get(), maxPixels);
    return steps.run(walk) ? steps.frame0() : QImage();
}
