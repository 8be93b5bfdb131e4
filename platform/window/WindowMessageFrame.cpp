/*
 * Holds the framing and the socket naming that sender and receiver share, so both ends agree on
 * them.
 */
#include "platform/window/WindowMessageFrame.h"

#include "platform/instance/RuntimeFolder.h"

#include <QtEndian>

namespace platform {
namespace WindowMessageFrame {

QByteArray encode(quint32 tag, const QByteArray &bytes)
{
    // The header starts uninitialized because the two writes below fill all 8 bytes, 0 to 3 and 4
    // to 7.
    QByteArray frame(kHeaderBytes, Qt::Uninitialized);
    qToLittleEndian<quint32>(tag, frame.data());
    qToLittleEndian<quint32>(quint32(bytes.size()), frame.data() + 4);
    frame += bytes;
    return frame;
}

bool decodeHeader(const QByteArray &header, quint32 *tag, quint32 *byteCount)
{
    if (header.size() < kHeaderBytes)
        return false;
    *tag = qFromLittleEndian<quint32>(header.constData());
    *byteCount = qFromLittleEndian<quint32>(header.constData() + 4);
    return true;
}

QString socketPath(quint32 window)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return QString();
    // The handle is padded to eight hex digits: window 0x1a2b gives
    // "photolumigrid-window-00001a2b".
    return QStringLiteral("%1/photolumigrid-window-%2")
        .arg(folder)
        .arg(window, 8, 16, QLatin1Char('0'));
}

} // namespace WindowMessageFrame
} // namespace platform
