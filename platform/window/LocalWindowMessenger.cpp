/*
 * Carries one message per connection: connect, write the whole frame, wait for the answer byte,
 * hang up.
 */
#include "platform/window/LocalWindowMessenger.h"

#include "platform/window/WindowMessageFrame.h"

#include <QLocalSocket>

namespace platform {

LocalWindowMessenger::LocalWindowMessenger(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

bool LocalWindowMessenger::send(quint32 window, quint32 tag, const QByteArray &bytes, quint8 *reply)
{
    const QString path = WindowMessageFrame::socketPath(window);
    if (window == 0 || path.isEmpty()
        || quint32(bytes.size()) > WindowMessageFrame::kMaxPayloadBytes)
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(m_timeoutMs))
        return false;
    socket.write(WindowMessageFrame::encode(tag, bytes));
    // One wait may send only part of the frame, so the loop runs until the buffer is empty; the
    // timeout applies to each round.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(m_timeoutMs))
            return false;
    }
    // The answer may already be buffered, and waitForReadyRead would then wait for further data.
    if (socket.bytesAvailable() < 1 && !socket.waitForReadyRead(m_timeoutMs))
        return false;
    char answer = 0;
    if (socket.read(&answer, 1) != 1)
        return false;
    if (reply)
        *reply = quint8(answer);
    socket.disconnectFromServer();
    return true;
}

} // namespace platform
