#pragma once

#include <QColor>
#include <QGradient>
#include <QRadialGradient>

class QPainter;
class QRect;

// Painting of a soft drop shadow from gradients: each side as a band of one-pixel lines whose
// colour profile blends into the corners, each corner as a square filled radially.

// The colour of the gradient at position t. Only the alpha is interpolated between two stops (the
// colour is the later stop's); before the first stop and after the last one their colours hold.
// Transparent for a gradient without stops.
QColor gradientColorAt(const QGradient &gradient, double t);

// One side band: side 0 left, 1 top, 2 right, 3 bottom. endLength pixels at each end of the band
// blend from the corner colours into the side colour. Draws nothing for a band thinner than one
// pixel or shorter than endLength.
void drawShadowSide(QPainter *painter, const QGradient &side, const QGradient &firstCorner,
                    const QGradient &secondCorner, double opacity, const QRect &band, int endLength,
                    int sideCode);

// One corner square, every stop's alpha scaled by the opacity.
void drawShadowCorner(QPainter *painter, const QRect &square, QRadialGradient corner,
                      double opacity);
