/*
 * Turns an icon into a round picture with a shaded rim. makeCircularImage has circularIconPixmap
 * clip the icon at four times the final side, lays innerShadow over it on a canvas of the same
 * side, and scales the result down once.
 */
#include "foundation/folders/CircularAvatarImage.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Drawing at four times the wanted size and scaling down once is what smooths the circle's edge.
constexpr int kOversampling = 4;
// The shadow reaches this many canvas pixels into the circle.
constexpr double kShadowDepth = 48.0;
constexpr double kShadowPeakAlpha = 30.0;
constexpr double kShadowOffset = 1.6;
// This is 1/512, so the alpha is 30 * exp(-offset * offset / 512), cut to an integer: 29 at the
// edge (offset 1.6), 18 at depth 14.4 (offset 16) and 0 from a depth of about 41, before the limit
// of 48 applies.
constexpr double kShadowFalloff = 0.001953125;

QImage transparentImage(int side, QImage::Format format)
{
    QImage image(side, side, format);
    // A new QImage holds uninitialised pixels, which would show wherever nothing is drawn.
    image.fill(Qt::transparent);
    return image;
}

void setSmoothHints(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QImage circleMask(int side)
{
    QImage mask = transparentImage(side, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&mask);
    setSmoothHints(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(0, 0, side, side));
    return mask;
}

// Black with an alpha that is strongest just inside the edge and fades towards the centre.
QImage innerShadow(int side)
{
    QImage shadow = transparentImage(side, QImage::Format_ARGB32);
    const double centreX = shadow.width() * 0.5;
    const double centreY = shadow.height() * 0.5;
    const double radius = std::min(shadow.width(), shadow.height()) * 0.5;
    for (int y = 0; y < shadow.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < shadow.width(); ++x) {
            // Adding 0.5 measures from the pixel's centre. The depth is negative outside the
            // circle, where pixels stay transparent.
            const double depth = radius - std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
            if (depth < 0.0 || depth > kShadowDepth)
                continue;
            const double offset = depth + kShadowOffset;
            const int alpha = int(kShadowPeakAlpha * std::exp(-offset * offset * kShadowFalloff));
            if (alpha > 0)
                line[x] = qRgba(0, 0, 0, alpha);
        }
    }
    return shadow;
}

} // namespace

QPixmap circularIconPixmap(const QIcon &icon, int size)
{
    const int side = 2 * size;
    QImage picture = transparentImage(side, QImage::Format_ARGB32_Premultiplied);
    {
        // The enclosing block ends the painter before the picture is converted.
        QPainter painter(&picture);
        setSmoothHints(painter);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(QRect(0, 0, side, side),
                           icon.pixmap(QSize(side, side), QIcon::Normal, QIcon::Off));
        // DestinationIn multiplies the picture by the mask's alpha, so the corners turn
        // transparent; the mask's colour has no effect.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, circleMask(side));
    }
    return QPixmap::fromImage(picture);
}

QPixmap makeCircularImage(const QIcon &icon, int size)
{
    if (size <= 0 || icon.isNull())
        return QPixmap();
    // For a size of 20 the target is 40 and the canvas 160; circularIconPixmap doubles its
    // argument of 80 to 160 as well, so picture and shadow line up without scaling.
    const int target = 2 * size;
    const int canvas = qRound(double(target) * kOversampling);
    const QPixmap circle = circularIconPixmap(icon, kOversampling * size);
    if (circle.isNull())
        return QPixmap();

    QImage image = transparentImage(canvas, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        setSmoothHints(painter);
        painter.drawPixmap(0, 0, circle);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, innerShadow(canvas));
    }
    return QPixmap::fromImage(image).scaled(target, target, Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation);
}
