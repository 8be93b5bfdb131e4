/*
 * Turns a picture by the degrees its orientation maps to; a null picture or a zero turn returns
 * the input unchanged.
 */
#include "image/vector/VectorTurn.h"

#include "image/pixmap/FrameOrientation.h"

#include <QTransform>

QImage VectorTurn::turned(const QImage &picture, int orientation)
{
    const int degrees = FrameOrientation::turnDegrees(orientation);
    if (degrees == 0 || picture.isNull())
        return picture;
    return picture.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
}
