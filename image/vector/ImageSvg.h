#pragma once

#include "image/model/ImageBase.h"

#include <QMutex>
#include <QSize>
#include <memory>

class QSvgRenderer;

// SVG and SVGZ pictures: the document stays in a renderer and is drawn afresh at every request.
// Loads are serialised process-wide; drawing holds the object's own lock, because the renderer
// keeps drawing state and the wrapper may be read from several threads. A document larger than
// the pixel budget is drawn scaled into it, while its size stays the document's.
class ImageSvg : public ImageBase
{
public:
    // Documents above this are not read.
    static constexpr qint64 kMaxFileBytes = qint64(256) << 20;
    // The document the parsers see (a compressed one after inflating) is no larger, and nested
    // no deeper, than this; drawings nest far less, and each level costs the parsers stack.
    static constexpr qint64 kMaxDocumentBytes = qint64(64) << 20;
    static constexpr int kMaxDepth = 256;

    explicit ImageSvg(ImageWrapper *owner);
    ~ImageSvg() override;

    bool load(ImageFormat *format) override;
    QSize imageSize(int frame) const override;
    int frameCount() const override;
    QPixmap pixmapAt(int frame, int width, int height) override;
    QImage imageAt(int frame, int width, int height) override;
    QImage frameImage(int frame) override;

private:
    bool loadChecked(const QByteArray &bytes, ImageFormat *format);

    std::unique_ptr<QSvgRenderer> m_renderer;
    QSize m_pictureSize;
    QMutex m_renderLock;
};
