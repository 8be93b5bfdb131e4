/*
 * Works out how many pixels a decode would hold, and whether that is allowed, before any pixel is
 * decoded. storedSize gives the claimed size, heldSize turns it into the frame the decoder holds
 * for a wanted target, and admits checks that against the limit. An unknown size stays invalid
 * along this path and is refused at its end.
 */
#include "platform/photokit/DecodeLimit.h"

#include <QIODevice>
#include <QImageReader>
#include <QtEndian>

namespace platform {

namespace {

// Width and height lie at bytes 12 and 14 of the 18-byte header, little-endian.
QSize tgaHeaderSize(QIODevice *device)
{
    constexpr int kHeaderSize = 18;
    if (!device || !device->isOpen())
        return QSize();
    // Peeking leaves the device's position unchanged for the decode that follows.
    const QByteArray header = device->peek(kHeaderSize);
    if (header.size() < kHeaderSize)
        return QSize();
    const QSize size(qFromLittleEndian<quint16>(header.constData() + 12),
                     qFromLittleEndian<quint16>(header.constData() + 14));
    return size.isEmpty() ? QSize() : size;
}

} // namespace

QSize DecodeLimit::storedSize(QImageReader &reader)
{
    const QSize reported = reader.size();
    if (reported.isValid() && !reported.isEmpty())
        return reported;
    if (reader.format() == "tga")
        return tgaHeaderSize(reader.device());
    return QSize();
}

QSize DecodeLimit::heldSize(const QByteArray &format, const QSize &stored, const QSize &target)
{
    constexpr int kLargestReduction = 8;
    if ((format != "jpeg" && format != "jpg") || !target.isValid())
        return stored;
    // Rounds up: 4001 by 3000 gives 501 by 375, which a target of 1000 by 750 raises to 1000 by
    // 750. The last bound keeps a target larger than the picture from counting more than the
    // stored pixels.
    const QSize reduced((stored.width() + kLargestReduction - 1) / kLargestReduction,
                        (stored.height() + kLargestReduction - 1) / kLargestReduction);
    return reduced.expandedTo(target).boundedTo(stored);
}

bool DecodeLimit::admits(const QSize &held)
{
    // Multiplied in 64 bits, since 65535 by 65535 already overflows an int.
    return held.isValid() && !held.isEmpty()
        && qint64(held.width()) * held.height() <= kMaxFramePixels;
}

} // namespace platform
