#pragma once

#include <QByteArray>
#include <QSize>

class QImageReader;

namespace platform {

// The one limit every decode of a picture keeps to, and the size a picture claims before it is
// decoded. A header can claim any size, and a decoder that is not told the size allocates
// whatever the data asks for: a frame is decoded only when its size is known and the pixels the
// decoder holds for it stay under the limit.
class DecodeLimit
{
public:
    // Four times the viewer's default budget of 100 Mi pixels: the most one frame may hold.
    static constexpr qint64 kMaxFramePixels = 419430400;

    // The stored size the reader reports; for a TGA, whose reader cannot tell it, the size its
    // header gives. Invalid when neither knows.
    static QSize storedSize(QImageReader &reader);
    // The pixels a decoder holds for a frame of the stored size asked for at target: JPEG's
    // decoder reduces each side by up to eight while decoding, every other one decodes whole.
    static QSize heldSize(const QByteArray &format, const QSize &stored, const QSize &target);
    static bool admits(const QSize &held);
};

} // namespace platform
