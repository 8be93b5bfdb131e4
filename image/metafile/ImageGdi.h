#pragma once

#include "image/model/ImageBase.h"

#include <QByteArray>
#include <QSizeF>

// WMF and EMF pictures: converted to an SVG document when loaded and drawn at their bounds at
// every request; with the setting "showoriginalvectorimage" on, each request converts the file
// afresh instead. Bounds larger than the pixel budget are drawn scaled into it, while the
// picture's size stays the bounds'. No EXIF orientation applies. Pictures are drawn as QImage,
// so any thread may ask for them; the QPixmap form is for the GUI thread.
class ImageGdi : public ImageBase
{
public:
    explicit ImageGdi(ImageWrapper *owner);
    ~ImageGdi() override;

    bool load(ImageFormat *format) override;
    QSize imageSize(int frame) const override;
    int frameCount() const override;
    QPixmap pixmapAt(int frame, int width, int height) override;
    QImage imageAt(int frame, int width, int height) override;
    QImage frameImage(int frame) override;

private:
    QImage draw(const QByteArray &svg, const QSizeF &bounds) const;

    QByteArray m_svg;
    QSizeF m_bounds;
    bool m_loaded = false;
};
