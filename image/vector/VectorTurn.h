#pragma once

#include <QImage>

// How the GIF, SVG and metafile decoders turn their pictures by the EXIF orientation: 3 and 4 by
// a half turn, 5 and 6 by a quarter turn clockwise, 7 and 8 anticlockwise, never mirrored.
class VectorTurn
{
public:
    static QImage turned(const QImage &picture, int orientation);
    static bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }
};
