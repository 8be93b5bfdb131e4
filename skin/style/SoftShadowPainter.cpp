/*
 * Paints a soft shadow as straight bands and corner pieces from given gradients. drawShadowSide
 * builds a band from one-pixel lines, sampling the side and corner gradients with gradientColorAt
 * at each line's depth and blending between those colours along the line. drawShadowCorner fills a
 * rectangle with a radial gradient directly. Both scale the alpha of their colours by the same
 * opacity.
 */
#include "skin/style/SoftShadowPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace {

QColor withScaledAlpha(QColor colour, double opacity)
{
    // Opacity is expected between 0 and 1; the result is cut to a whole number, so alpha 75 at 0.5
    // becomes 37.
    colour.setAlpha(int(colour.alpha() * opacity));
    return colour;
}

// The direction across the band's length, in the band's own bounding box.
QLinearGradient lengthGradient(int sideCode)
{
    switch (sideCode) {
    case 0:
        return QLinearGradient(0, 0, 0, 1);
    case 1:
        return QLinearGradient(0, 0, 1, 0);
    case 2:
        return QLinearGradient(0, 1, 0, 0);
    default:
        return QLinearGradient(1, 0, 0, 0);
    }
}

bool isVertical(int sideCode)
{
    return sideCode == 0 || sideCode == 2;
}

// Index 0 is the outermost line, and higher ones move inwards. The band's height or width serves
// as the coordinate where the line ends, not as its length: a band with top 10 and height 89 gives
// lines from y = 10 to y = 89.
void drawBandLine(QPainter *painter, const QRect &band, int sideCode, int index)
{
    switch (sideCode) {
    case 0:
        painter->drawLine(QPointF(band.left() + index, band.top()),
                          QPointF(band.left() + index, band.height()));
        return;
    case 1:
        painter->drawLine(QPointF(band.left(), band.top() + index),
                          QPointF(band.width(), band.top() + index));
        return;
    case 2:
        painter->drawLine(QPointF(band.right() - index, band.top()),
                          QPointF(band.right() - index, band.height()));
        return;
    default:
        painter->drawLine(QPointF(band.left(), band.bottom() - index),
                          QPointF(band.width(), band.bottom() - index));
        return;
    }
}

} // namespace

QColor gradientColorAt(const QGradient &gradient, double t)
{
    const QGradientStops stops = gradient.stops();
    if (stops.isEmpty())
        return QColor(Qt::transparent);
    int i = 0;
    while (i < stops.size() && stops.at(i).first < t)
        ++i;
    if (i == 0)
        return stops.first().second;
    if (i == stops.size())
        return stops.last().second;
    const QGradientStop &before = stops.at(i - 1);
    const QGradientStop &after = stops.at(i);
    // The loop stopped with before.first < t <= after.first, so the divisor is above 0. Only alpha
    // is blended, while red, green and blue come from the later stop: alpha 100 at 0 and 0 at 1
    // give 75 at t = 0.25.
    const double f = (t - before.first) / (after.first - before.first);
    QColor colour = after.second;
    colour.setAlpha(
        int(before.second.alpha() + (after.second.alpha() - before.second.alpha()) * f));
    return colour;
}

void drawShadowSide(QPainter *painter, const QGradient &side, const QGradient &firstCorner,
                    const QGradient &secondCorner, double opacity, const QRect &band, int endLength,
                    int sideCode)
{
    const int thickness = isVertical(sideCode) ? band.width() : band.height();
    const int length = isVertical(sideCode) ? band.height() : band.width();
    if (thickness <= 0 || length <= 0)
        return;
    // The corner colours fade into the side colour over endLength at each end. With length 120 and
    // endLength 30 the plain part lies between 0.25 and 0.75. A band shorter than endLength puts
    // t1 above 1 and is not drawn.
    const double t1 = double(endLength) / length;
    const double t2 = double(length - endLength) / length;
    if (t1 < 0 || t1 > 1 || t2 < 0 || t2 > 1)
        return;
    for (int i = 0; i < thickness; ++i) {
        // Position 1 of the gradients is the outer edge. With thickness 4 the lines sample 1,
        // 0.75, 0.5 and 0.25, so 0 itself is never reached.
        const double pos = 1.0 - double(i) / thickness;
        QLinearGradient line = lengthGradient(sideCode);
        line.setCoordinateMode(QGradient::ObjectBoundingMode);
        const QColor sideColour = withScaledAlpha(gradientColorAt(side, pos), opacity);
        line.setColorAt(0, withScaledAlpha(gradientColorAt(firstCorner, pos), opacity));
        line.setColorAt(t1, sideColour);
        line.setColorAt(t2, sideColour);
        line.setColorAt(1, withScaledAlpha(gradientColorAt(secondCorner, pos), opacity));
        painter->setPen(QPen(QBrush(line), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
        drawBandLine(painter, band, sideCode, i);
    }
}

void drawShadowCorner(QPainter *painter, const QRect &square, QRadialGradient corner,
                      double opacity)
{
    const QRect area = square.adjusted(1, 1, 0, 0);
    if (area.isEmpty())
        return;
    // The gradient was passed by value, so changing its stops here does not fade the caller's
    // gradient again on each paint.
    QGradientStops stops = corner.stops();
    for (QGradientStop &stop : stops)
        stop.second = withScaledAlpha(stop.second, opacity);
    corner.setStops(stops);
    painter->setPen(Qt::NoPen);
    painter->setBrush(corner);
    painter->drawRect(area);
}
