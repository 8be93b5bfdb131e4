#include "cloud/ipc/SorrelFrameBuffer.h"

#include "cloud/ipc/SorrelWire.h"

#include <QtEndian>

namespace {
constexpr int kLengthBytes = 4;
}

QByteArray SorrelFrameBuffer::frame(const QByteArray &payload)
{
    QByteArray out(kLengthBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), out.data());
    out += payload;
    return out;
}

bool SorrelFrameBuffer::append(const QByteArray &bytes)
{
    if (m_spoilt)
        return false;
    m_pending += bytes;
    while (m_pending.size() >= kLengthBytes) {
        const quint32 length = qFromBigEndian<quint32>(m_pending.constData());
        if (length > quint32(SorrelWire::kMaxFrameBytes)) {
            m_spoilt = true;
            m_pending.clear();
            return false;
        }
        if (m_pending.size() - kLengthBytes < int(length))
            break;
        m_frames << m_pending.mid(kLengthBytes, int(length));
        m_pending.remove(0, kLengthBytes + int(length));
    }
    return true;
}

QList<QByteArray> SorrelFrameBuffer::takeFrames()
{
    QList<QByteArray> frames;
    frames.swap(m_frames);
    return frames;
}

void SorrelFrameBuffer::clear()
{
    m_pending.clear();
    m_frames.clear();
    m_spoilt = false;
}
