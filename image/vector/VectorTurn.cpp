#include "image/vector/VectorTurn.h"

#include <QTransform>

QImage VectorTurn::turned(const QImage &picture, int orientation)
{
    int degrees = 0;
    if (orientation == 3 || orientation == 4)
        degrees = 180;
    else if (orientation == 5 || orientation == 6)
        degrees = 90;
    else if (orientation == 7 || orientation == 8)
        degrees = -90;
    if (degrees == 0 || picture.isNull())
        return picture;
    return picture.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
}
