#include "image/pixmap/ImagePixmap.h"

#include "foundation/core/FunctionTraceScope.h"
#include "foundation/core/LogFacade.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageWrapper.h"
#include "platform/files/RegularFile.h"
#include "platform/photokit/ContentSniffer.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>
#include <cerrno>
#include <exception>
#include <new>

namespace {

constexpr const char *kFallbackFunction = "ImagePixmap::loadFallbackByQt";

bool swapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// A turn needs a second copy of the frame: when that much memory is not there, the picture is
// shown unturned rather than not at all.
QImage turned(const QImage &frame, int degrees)
{
    if (degrees == 0)
        return frame;
    const QSize size = degrees == 180 ? frame.size() : frame.size().transposed();
    if (QImage(size, frame.format()).isNull())
        return frame;
    return frame.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
}

} // namespace

ImagePixmap::ImagePixmap(ImageWrapper *owner)
    : ImageBase(owner)
{
}

ImagePixmap::~ImagePixmap() = default;

void ImagePixmap::setAllowScaledDecode(bool allow)
{
    m_allowScaledDecode = allow;
}

bool ImagePixmap::load(ImageFormat *format)
{
    PHOTO_TRACE_FUNCTION();
    if (!format) {
        logWriteFmt(1, "", 0, "ImagePixmap::load", "photo", "input pFmt is nullpter.", kLogEnd);
        return false;
    }
    logWriteFmt(3, "", 0, "ImagePixmap::load", "photo", "loadFallbackByQt", kLogEnd);
    if (loadFallbackByQt(format))
        return true;
    logWriteFmt(3, "", 0, "ImagePixmap::load", "photo", "loadFallbackByQt error.", kLogEnd);
    return false;
}

bool ImagePixmap::loadFallbackByQt(ImageFormat *format)
{
    if (!format) {
        logWriteFmt(1, "", 0, kFallbackFunction, "photo", "input pFmt is nullpter.", kLogEnd);
        return false;
    }
    try {
        QFile file;
        if (!platform::openRegularFileForRead(file, m_owner->filePath()))
            return false;
        QImageReader reader(&file);
        reader.setDecideFormatFromContent(true);
        reader.setAutoTransform(false);
        const QByteArray qtFormat = reader.format();
        const QString suffix = platform::ContentSniffer::suffixForQtFormat(
            qtFormat, QFileInfo(m_owner->filePath()).suffix().toLower());
        ImageFormat *read = m_owner->services().formats.formatForSuffix(suffix);
        m_owner->setImageFormat(read);
        if (!read || read->code == FormatUnknown) {
            logWriteFmt(3, "", 0, kFallbackFunction, "photo", "unknown format: %s",
                        qtFormat.constData(), kLogEnd);
            return false;
        }
        shrinkToScreenIfOverBudget(reader, *read);
        readQtFrames(reader);
    } catch (const std::bad_alloc &) {
        logWriteFmt(1, "", 0, kFallbackFunction, "photo", "decode failure for not enough memory",
                    kLogEnd);
        return false;
    }
    return !m_frames.isEmpty();
}

void ImagePixmap::shrinkToScreenIfOverBudget(QImageReader &reader, const ImageFormat &format)
{
    const QSize stored = reader.size();
    if (!m_allowScaledDecode || !stored.isValid()
        || qint64(stored.width()) * stored.height() <= m_pixelBudget
        || !(format.flags & ImageFormat::CanDecodeScaled))
        return;
    reader.setScaledSize(
        stored.scaled(m_owner->services().screenGeometry.size(), Qt::KeepAspectRatio));
    m_owner->setUsesMemoryBudget(true);
}

// A reader that fails a picture may not move past it: the loop never asks for more pictures
// than the file says it holds. The stored size is asked before reading: some plug-ins cannot
// answer it once the picture was read.
void ImagePixmap::readQtFrames(QImageReader &reader)
{
    const QSize stored = reader.size();
    const int count = qMax(1, reader.imageCount());
    for (int index = 0; index < count && reader.canRead(); ++index) {
        try {
            const QImage frame = reader.read();
            if (frame.isNull()) {
                logWriteFmt(1, "", 0, kFallbackFunction, "photo", "decode failure[%s, %d, %d]",
                            qUtf8Printable(reader.errorString()), int(reader.error()), errno,
                            kLogEnd);
                continue;
            }
            m_owner->setStoredImageSize(stored.isValid() ? stored : frame.size());
            m_frames.append(frame);
        } catch (const std::bad_alloc &) {
            logWriteFmt(1, "", 0, kFallbackFunction, "photo",
                        "decode failure for not enough memory", kLogEnd);
        } catch (const std::exception &) {
            logWriteFmt(1, "", 0, kFallbackFunction, "photo", "unknown exception", kLogEnd);
        }
    }
}

QSize ImagePixmap::imageSize(int frame) const
{
    PHOTO_TRACE_FUNCTION();
    QSize size = m_owner->storedImageSize();
    {
        QMutexLocker lock(&m_frameLock);
        if (frame >= 0 && frame < m_frames.size() && !m_owner->usesMemoryBudget())
            size = m_frames.at(frame).size();
    }
    return swapsSides(shownOrientation()) ? size.transposed() : size;
}

int ImagePixmap::frameCount() const
{
    QMutexLocker lock(&m_frameLock);
    return m_frames.size();
}

QImage ImagePixmap::frameImage(int frame)
{
    QMutexLocker lock(&m_frameLock);
    return frame >= 0 && frame < m_frames.size() ? m_frames.at(frame) : QImage();
}

QImage ImagePixmap::imageAt(int frame, int, int)
{
    PHOTO_TRACE_FUNCTION();
    const QImage stored = frameImage(frame);
    if (stored.isNull())
        return QImage();
    const int orientation = shownOrientation();
    const bool reduced = m_owner->usesMemoryBudget();
    if (reduced) {
        const QImage cached = cachedOrientedFrame(frame, orientation);
        if (!cached.isNull())
            return cached;
    }
    const QImage shown = orientedForImage(stored, orientation);
    if (reduced) {
        QMutexLocker lock(&m_frameLock);
        m_orientedCache = { orientation, frame, shown };
    }
    return shown;
}

QImage ImagePixmap::cachedOrientedFrame(int frame, int orientation) const
{
    QMutexLocker lock(&m_frameLock);
    if (m_orientedCache.frame == frame && m_orientedCache.orientation == orientation)
        return m_orientedCache.image;
    return QImage();
}

QPixmap ImagePixmap::pixmapAt(int frame, int, int)
{
    PHOTO_TRACE_FUNCTION();
    const QImage stored = frameImage(frame);
    if (stored.isNull())
        return QPixmap();
    return QPixmap::fromImage(orientedForPixmap(stored, shownOrientation()));
}

QImage ImagePixmap::orientedForImage(const QImage &frame, int orientation)
{
    switch (orientation) {
    case 2:
        return frame.mirrored(true, false);
    case 3:
        return turned(frame, 180);
    case 4:
        return frame.mirrored(false, true);
    case 5:
        return turned(frame, 90).mirrored(true, false);
    case 6:
        return turned(frame, 90);
    case 7:
        return turned(frame, -90).mirrored(true, false);
    case 8:
        return turned(frame, -90);
    default:
        return frame;
    }
}

QImage ImagePixmap::orientedForPixmap(const QImage &frame, int orientation)
{
    int degrees = 0;
    if (orientation == 3 || orientation == 4)
        degrees = 180;
    else if (orientation == 5 || orientation == 6)
        degrees = 90;
    else if (orientation == 7 || orientation == 8)
        degrees = -90;
    const QImage shown = turned(frame, degrees);
    const bool mirror
        = orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
    return mirror ? shown.mirrored(true, false) : shown;
}
