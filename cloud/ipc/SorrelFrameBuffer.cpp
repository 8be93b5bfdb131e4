/*
 * Reassembles length-prefixed frames from a stream that arrives in arbitrary pieces. readFrom goes
 * round header, body and finished frame and returns where the device runs dry, keeping the partial
 * header or body in members for the next call. Finished frames queue up until takeFrames empties
 * the queue.
 */
#include "cloud/ipc/SorrelFrameBuffer.h"

#include "cloud/ipc/SorrelWire.h"

#include <QBuffer>
#include <QtEndian>

namespace {
constexpr int kLengthBytes = 4;
}

bool SorrelFrameBuffer::readFrom(QIODevice &device)
{
    if (m_spoilt)
        return false;
    for (;;) {
        if (m_header.size() < kLengthBytes) {
            m_header += device.read(kLengthBytes - m_header.size());
            if (m_header.size() < kLengthBytes)
                return true;
            const quint32 length = qFromBigEndian<quint32>(m_header.constData());
            if (length > quint32(SorrelWire::kMaxFrameBytes)) {
                // The flag is set after clear(), which resets it. Whole frames not yet taken are
                // dropped too.
                clear();
                m_spoilt = true;
                return false;
            }
            m_body = QByteArray(int(length), Qt::Uninitialized);
            m_filled = 0;
        }
        // With a length of 5 and 3 bytes at hand, m_filled becomes 3 and the next call reads 2
        // bytes from offset 3. A length of 0 skips the read and yields an empty frame.
        if (m_filled < m_body.size()) {
            const qint64 got = device.read(m_body.data() + m_filled, m_body.size() - m_filled);
            if (got > 0)
                m_filled += int(got);
            if (m_filled < m_body.size())
                return true;
        }
        m_frames << m_body;
        m_body = QByteArray();
        m_header.clear();
        m_filled = 0;
    }
}

bool SorrelFrameBuffer::append(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer source(&copy);
    source.open(QIODevice::ReadOnly);
    return readFrom(source);
}

QList<QByteArray> SorrelFrameBuffer::takeFrames()
{
    QList<QByteArray> frames;
    frames.swap(m_frames);
    return frames;
}

void SorrelFrameBuffer::clear()
{
    m_header.clear();
    m_body = QByteArray();
    m_filled = 0;
    m_frames.clear();
    m_spoilt = false;
}
