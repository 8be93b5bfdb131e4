/*
 * Serves the first frame of a GIF from memory. A successful load keeps both the file's bytes and
 * the decoded frame: the image calls hand out the stored frame, while pixmapAt decodes again from
 * the bytes. Only imageSize and imageAt take the shown orientation into account; the other calls
 * return the frame unturned.
 */
#include "image/gif/ImageGif.h"

#include "foundation/core/FunctionTraceScope.h"
#include "image/gif/GifFrameReader.h"
#include "image/model/ImageWrapper.h"
#include "image/vector/VectorTurn.h"
#include "platform/files/RegularFile.h"

#include <QFile>

namespace {

constexpr int kDotsPerMeter = 3780;

} // namespace

ImageGif::ImageGif(ImageWrapper *owner)
    : ImageBase(owner)
{
}

ImageGif::~ImageGif() = default;

// A frame 0 above the pixel budget is left to the default decoder, which decodes it reduced.
bool ImageGif::load(ImageFormat *format)
{
    PHOTO_TRACE_FUNCTION();
    QFile file;
    if (!platform::openRegularFileForRead(file, m_owner->filePath()) || file.size() > kMaxFileBytes)
        return false;
    m_bytes = file.readAll();
    file.close();
    // The whole file is walked here, so decodeFrame can later stop at frame 0 of bytes that have
    // already passed.
    const QImage frame0
        = GifFrameReader(m_bytes).frame0(GifFrameReader::Walk::WholeFile, m_pixelBudget);
    // The members describing the picture are set only after this test, so a failed first load
    // leaves frameCount at 0.
    if (frame0.isNull()) {
        m_bytes.clear();
        return false;
    }
    m_frame0 = frame0;
    m_pictureSize = frame0.size();
    m_owner->setStoredImageSize(m_pictureSize);
    m_owner->setImageFormat(format);
    return true;
}

QSize ImageGif::imageSize(int) const
{
    // A 400 x 300 picture is reported as 300 x 400 when the orientation swaps its sides, matching
    // what imageAt returns.
    return VectorTurn::swapsSides(shownOrientation()) ? m_pictureSize.transposed() : m_pictureSize;
}

int ImageGif::frameCount() const
{
    return m_frame0.isNull() ? 0 : 1;
}

QPixmap ImageGif::pixmapAt(int frame, int, int)
{
    PHOTO_TRACE_FUNCTION();
    if (frame != 0)
        return QPixmap();
    const QImage decoded = decodeFrame();
    return decoded.isNull() ? QPixmap() : QPixmap::fromImage(decoded);
}

QImage ImageGif::imageAt(int frame, int width, int height)
{
    QImage picture = rawImageForSave(frame, width, height);
    if (picture.isNull())
        return picture;
    // The picture shares its pixels with m_frame0 until this write detaches it, so the stored
    // frame keeps its own resolution.
    picture.setDotsPerMeterX(kDotsPerMeter);
    picture.setDotsPerMeterY(kDotsPerMeter);
    return VectorTurn::turned(picture, shownOrientation());
}

QImage ImageGif::frameImage(int frame)
{
    return frame == 0 ? m_frame0 : QImage();
}

QImage ImageGif::rawImageForSave(int frame, int, int) const
{
    PHOTO_TRACE_FUNCTION();
    return frame == 0 ? m_frame0 : QImage();
}

QImage ImageGif::decodeFrame() const
{
    QMutexLocker lock(&m_decodeMutex);
    return GifFrameReader(m_bytes).frame0(GifFrameReader::Walk::UpToFrame0, m_pixelBudget);
}
