/*
 * Brings a decoded frame into the position its orientation asks for by a turn in steps of 90
 * degrees, a mirror, or both, with the turn done first.
 */
#include "image/pixmap/FrameOrientation.h"

#include <QTransform>

QImage FrameOrientation::forImage(const QImage &frame, int orientation)
{
    switch (orientation) {
    case 2:
        return frame.mirrored(true, false);
    case 3:
        return turned(frame, 180);
    case 4:
        return frame.mirrored(false, true);
    case 5:
        return turned(frame, 90).mirrored(true, false);
    case 6:
        return turned(frame, 90);
    case 7:
        return turned(frame, -90).mirrored(true, false);
    case 8:
        return turned(frame, -90);
    default:
        return frame;
    }
}

QImage FrameOrientation::forPixmap(const QImage &frame, int orientation)
{
    const QImage shown = turned(frame, turnDegrees(orientation));
    const bool mirror
        = orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
    return mirror ? shown.mirrored(true, false) : shown;
}

int FrameOrientation::turnDegrees(int orientation)
{
    if (orientation == 3 || orientation == 4)
        return 180;
    if (orientation == 5 || orientation == 6)
        return 90;
    if (orientation == 7 || orientation == 8)
        return -90;
    return 0;
}

QImage FrameOrientation::turned(const QImage &frame, int degrees)
{
    if (degrees == 0)
        return frame;
    // A quarter turn swaps the sides, so a 4000x3000 frame needs room for 3000x4000. A trial image
    // of that size and format is made and dropped at once; if it comes out null, the memory is not
    // there and the frame goes back unturned.
    const QSize size = degrees == 180 ? frame.size() : frame.size().transposed();
    if (QImage(size, frame.format()).isNull())
        return frame;
    return frame.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
}
