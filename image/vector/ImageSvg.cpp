/*
 * Reads an SVG or SVGZ file into a renderer and paints it whenever an image is asked for. In load
 * the bytes pass a file size check, bounded inflating and a size and depth check before
 * loadChecked parses them. A pixmap request goes through imageAt to frameImage, which paints the
 * picture upright; the orientation turn is applied last. Until a load has set m_pictureSize there
 * are no frames and the images are null.
 */
#include "image/vector/ImageSvg.h"

#include "foundation/core/FunctionTraceScope.h"
#include "foundation/core/LogFacade.h"
#include "foundation/helpers/BoundedXml.h"
#include "image/model/ImageWrapper.h"
#include "image/pixmap/DecodeBudget.h"
#include "image/vector/VectorTurn.h"
#include "platform/files/RegularFile.h"

#include <QDomDocument>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <new>

namespace {

// 3780 dots per metre times 0.0254 is about 96 dots per inch.
constexpr int kDotsPerMeter = 3780;

// Being local to the function, the mutex is built at the first load, and only once even if several
// threads arrive together.
QMutex &svgLoadMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

ImageSvg::ImageSvg(ImageWrapper *owner)
    : ImageBase(owner)
    , m_renderer(std::make_unique<QSvgRenderer>())
{
}

// Defaulted here because the header only forward-declares QSvgRenderer, and unique_ptr needs the
// complete type to delete it.
ImageSvg::~ImageSvg() = default;

// Without a readable "viewBox" attribute the renderer's own view box is taken: for a plain
// document that is (0, 0, its default size).
bool ImageSvg::load(ImageFormat *format)
{
    PHOTO_TRACE_FUNCTION();
    QMutexLocker lock(&svgLoadMutex());
    QFile file;
    if (!platform::openRegularFileForRead(file, m_owner->filePath()) || file.size() > kMaxFileBytes)
        return false;
    // The parsers recurse per element and hold the whole document: what reaches them is
    // checked first, a compressed document after inflating.
    const QByteArray bytes = BoundedXml::inflatedBounded(file.readAll(), kMaxDocumentBytes);
    file.close();
    if (!BoundedXml::accept(bytes, "ImageSvg::load",
                            QStringLiteral("[path:%1]").arg(m_owner->filePath()),
                            { kMaxDocumentBytes, kMaxDepth }))
        return false;
    try {
        return loadChecked(bytes, format);
    } catch (const std::bad_alloc &) {
        logWriteFmt(1, "", 0, "ImageSvg::load", "photo", "decode failure for not enough memory",
                    kLogEnd);
        // An empty size makes frameCount return 0 and frameImage a null image, so a half-loaded
        // renderer is not drawn.
        m_pictureSize = QSize();
        return false;
    }
}

bool ImageSvg::loadChecked(const QByteArray &bytes, ImageFormat *format)
{
    QDomDocument document;
    document.setContent(bytes);
    if (!m_renderer->load(bytes))
        return false;
    const QDomElement root = document.documentElement();
    QRectF box = m_renderer->viewBoxF();
    const QSize defaultSize = m_renderer->defaultSize();
    // For a percentage side the default size acts as the percentage: a box 200 wide with a default
    // width of 50 becomes 200 * 50 / 100 = 100 wide.
    if (root.attribute(QStringLiteral("width")).contains(QLatin1Char('%')))
        box.setWidth(box.width() * defaultSize.width() / 100.0);
    if (root.attribute(QStringLiteral("height")).contains(QLatin1Char('%')))
        box.setHeight(box.height() * defaultSize.height() / 100.0);
    // The renderer needs the adjusted box too, because render maps this box onto the target.
    // m_pictureSize is the same box in whole pixels.
    m_renderer->setViewBox(box);
    m_pictureSize = box.toRect().size();
    m_owner->setImageFormat(format);
    return true;
}

QSize ImageSvg::imageSize(int) const
{
    // Orientations 5 to 8 are quarter turns, so a 300 x 200 document with orientation 6 reports
    // 200 x 300, the same way round as the image from imageAt.
    return VectorTurn::swapsSides(shownOrientation()) ? m_pictureSize.transposed() : m_pictureSize;
}

int ImageSvg::frameCount() const
{
    return m_pictureSize.isEmpty() ? 0 : 1;
}

QPixmap ImageSvg::pixmapAt(int frame, int width, int height)
{
    PHOTO_TRACE_FUNCTION();
    return QPixmap::fromImage(imageAt(frame, width, height));
}

// The requested width and height are ignored: the size follows from the document and the pixel
// budget.
QImage ImageSvg::imageAt(int frame, int, int)
{
    PHOTO_TRACE_FUNCTION();
    return VectorTurn::turned(frameImage(frame), shownOrientation());
}

QImage ImageSvg::frameImage(int)
{
    if (m_pictureSize.isEmpty())
        return QImage();
    const QSize drawn = decodeBudgetFor(m_pictureSize.width(), m_pictureSize.height(), 1,
                                        m_pixelBudget, true, false)
                            .size;
    QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    // A new QImage has uninitialised pixels, and places the document leaves unpainted would show
    // them.
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    QMutexLocker lock(&m_renderLock);
    try {
        // The painter lives inside the try block, so it has ended before the image is returned.
        QPainter painter(&image);
        m_renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(drawn)));
    } catch (const std::bad_alloc &) {
        logWriteFmt(1, "", 0, "ImageSvg::frameImage", "photo",
                    "decode failure for not enough memory", kLogEnd);
        return QImage();
    }
    return image;
}
