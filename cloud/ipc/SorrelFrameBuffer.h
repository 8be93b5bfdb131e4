#pragma once

#include <QByteArray>
#include <QList>

// Splits the byte stream of the cloud client's socket into frames: each frame is a 4-byte
// big-endian length and that many bytes. A length above the frame limit spoils the stream for
// good; the owner then closes the link.
class SorrelFrameBuffer
{
public:
    static QByteArray frame(const QByteArray &payload);

    // Takes the bytes that arrived; false once the stream announced a frame that is too large.
    bool append(const QByteArray &bytes);
    // The whole frames received so far, each once.
    QList<QByteArray> takeFrames();
    bool isSpoilt() const { return m_spoilt; }
    void clear();

private:
    QByteArray m_pending;
    QList<QByteArray> m_frames;
    bool m_spoilt = false;
};
