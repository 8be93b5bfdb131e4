#pragma once

#include <QByteArray>
#include <QList>

class QIODevice;

// Splits the byte stream of the cloud client's socket into frames: each frame is a 4-byte
// big-endian length and that many bytes, read straight into a frame of that size. A length
// above the frame limit spoils the stream for good; the owner then closes the link.
class SorrelFrameBuffer
{
public:
    // Reads what the device has; false once the stream announced a frame that is too large.
    bool readFrom(QIODevice &device);
    // The same for bytes at hand.
    bool append(const QByteArray &bytes);
    // The whole frames received so far, each once.
    QList<QByteArray> takeFrames();
    bool isSpoilt() const { return m_spoilt; }
    void clear();

private:
    QByteArray m_header;
    QByteArray m_body;
    int m_filled = 0;
    QList<QByteArray> m_frames;
    bool m_spoilt = false;
};
