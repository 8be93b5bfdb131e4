#pragma once

#include <QImage>

// Frames turned and mirrored as their EXIF orientation (1 to 8, anything else counts as 1) says
// they are shown. A turn needs memory for a second copy of the frame; when that is not there the
// frame is shown unturned rather than not at all.
class FrameOrientation
{
public:
    // Orientation 4 as a vertical mirror.
    static QImage forImage(const QImage &frame, int orientation);
    // Orientation 4 as a half turn and a horizontal mirror: the same picture.
    static QImage forPixmap(const QImage &frame, int orientation);
    static bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }
    // The turn of the orientation without its mirror: 180 for 3 and 4, 90 (clockwise) for 5 and
    // 6, -90 for 7 and 8, 0 otherwise.
    static int turnDegrees(int orientation);

private:
    static QImage turned(const QImage &frame, int degrees);
};
