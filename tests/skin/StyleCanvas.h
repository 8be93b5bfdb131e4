#pragma once

#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleHost.h"
#include "tests/skin/support/PlainStyleHost.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>

// A PhotoStyle over its own option tree, at the 96-DPI factor, painting into transparent images.
class StyleCanvas : public PlainStyleHost
{
public:
    explicit StyleCanvas(QStyle *base = nullptr)
    {
        setDpiScaleFactorOverride(1.0);
        style = std::make_unique<PhotoStyle>(this, base);
    }
    ~StyleCanvas() override { setDpiScaleFactorOverride(0); }

    // Unpremultiplied, so that a probed pixel shows the painted colour and its own alpha.
    static QImage paint(const QSize &size, const std::function<void(QPainter *)> &draw)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        draw(&painter);
        painter.end();
        return image;
    }

    // The smallest rectangle holding every pixel of exactly that colour (alpha included).
    static QRect extentOf(const QImage &image, const QColor &colour)
    {
        QRect extent;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == colour)
                    extent |= QRect(x, y, 1, 1);
            }
        }
        return extent;
    }

    std::unique_ptr<PhotoStyle> style;
};
