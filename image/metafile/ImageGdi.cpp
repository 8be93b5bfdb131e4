/*
 * Shows a Windows metafile by drawing its SVG conversion into an image. load converts the file
 * once and keeps the SVG text with its bounds; imageAt picks between that text and a fresh
 * conversion, and draw renders the choice. pixmapAt and frameImage both go through imageAt, and
 * the width and height passed by callers are ignored.
 */
#include "image/metafile/ImageGdi.h"

#include "foundation/core/FunctionTraceScope.h"
#include "image/metafile/MetafileConverter.h"
#include "image/model/ImageWrapper.h"
#include "image/pixmap/DecodeBudget.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr int kDotsPerMeter = 3780;

} // namespace

ImageGdi::ImageGdi(ImageWrapper *owner)
    : ImageBase(owner)
{
    // An optional hook, run at construction so that it comes before any load on this object.
    if (owner->services().ensureVectorRuntime)
        owner->services().ensureVectorRuntime();
}

ImageGdi::~ImageGdi() = default;

bool ImageGdi::load(ImageFormat *format)
{
    PHOTO_TRACE_FUNCTION();
    m_loaded = MetafileConverter::convertFile(m_owner->filePath(), m_svg, m_bounds);
    if (m_loaded) {
        // Fractions are cut off here exactly as in draw, so bounds of 100.7 count as 100 in both
        // places.
        m_owner->setStoredImageSize(QSize(int(m_bounds.width()), int(m_bounds.height())));
        m_owner->setImageFormat(format);
    }
    return m_loaded;
}

QSize ImageGdi::imageSize(int) const
{
    return m_owner->storedImageSize();
}

int ImageGdi::frameCount() const
{
    return m_loaded ? 1 : 0;
}

QPixmap ImageGdi::pixmapAt(int frame, int width, int height)
{
    PHOTO_TRACE_FUNCTION();
    const QImage picture = imageAt(frame, width, height);
    return picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
}

QImage ImageGdi::imageAt(int frame, int, int)
{
    if (frame < 0 || frame >= frameCount())
        return QImage();
    const std::function<bool()> &showOriginal = m_owner->services().showOriginalVectorImage;
    // Asked on every request, so a changed setting takes effect without loading the picture again.
    if (!showOriginal || !showOriginal())
        return draw(m_svg, m_bounds);
    // Converted into locals, which leaves the stored SVG untouched; if the file can no longer be
    // converted, the request yields a null image.
    QByteArray svg;
    QSizeF bounds;
    if (!MetafileConverter::convertFile(m_owner->filePath(), svg, bounds))
        return QImage();
    return draw(svg, bounds);
}

QImage ImageGdi::frameImage(int frame)
{
    return imageAt(frame, 0, 0);
}

QImage ImageGdi::draw(const QByteArray &svg, const QSizeF &bounds) const
{
    const int width = int(bounds.width());
    const int height = int(bounds.height());
    if (width <= 0 || height <= 0)
        return QImage();
    const QSize drawn = decodeBudgetFor(width, height, 1, m_pixelBudget, true, false).size;
    QSvgRenderer renderer(svg);
    QImage picture(drawn, QImage::Format_ARGB32_Premultiplied);
    if (!renderer.isValid() || picture.isNull())
        return QImage();
    // A new QImage has undefined pixels, and the SVG need not cover all of them.
    picture.fill(Qt::transparent);
    picture.setDotsPerMeterX(kDotsPerMeter);
    picture.setDotsPerMeterY(kDotsPerMeter);
    QPainter painter(&picture);
    // The target rectangle is the size actually drawn, so a picture reduced by the budget is
    // scaled down rather than cropped.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(drawn)));
    return picture;
}
