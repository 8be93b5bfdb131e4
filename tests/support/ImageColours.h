#pragma once

#include <QColor>
#include <QImage>

// Whether any pixel of the picture has exactly that colour: what a grab() shows of a skin's
// colour without the test knowing where the widget drew it.
inline bool holdsColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}
