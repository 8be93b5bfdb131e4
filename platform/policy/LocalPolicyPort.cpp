#include "platform/policy/LocalPolicyPort.h"

#include "platform/policy/PolicySocket.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>

namespace platform {

namespace {
constexpr int kConnectTimeoutMs = 2000;
constexpr int kExchangeTimeoutMs = 5000;

// Reads until the service closes, keeping at most room + 1 bytes so that an over-long reply is
// still seen as one.
bool readReply(QLocalSocket &socket, int room, QByteArray *reply)
{
    const QDeadlineTimer deadline(kExchangeTimeoutMs);
    while (true) {
        reply->append(socket.read(room + 1 - reply->size()));
        if (reply->size() > room || socket.state() != QLocalSocket::ConnectedState)
            return true;
        if (deadline.hasExpired())
            return false;
        if (!socket.waitForReadyRead(int(deadline.remainingTime()))
            && socket.state() == QLocalSocket::ConnectedState)
            return false;
    }
}
} // namespace

std::int32_t LocalPolicyPort::connectPort(const QString &portName, QByteArray *message,
                                          quint32 *replyLength)
{
    const QString path = policySocketPath(portName);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return kPolicyPortObjectNameNotFound;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        // Nobody listening on the socket (a service that ended leaves it behind) is a service
        // that is not running.
        const bool absent = socket.error() == QLocalSocket::ServerNotFoundError
            || socket.error() == QLocalSocket::ConnectionRefusedError;
        return absent ? kPolicyPortObjectNameNotFound : kPolicyPortConnectionRefused;
    }
    if (!peerIsSameUser(socket))
        return kPolicyPortConnectionRefused;
    socket.write(*message);
    if (!socket.waitForBytesWritten(kExchangeTimeoutMs))
        return kPolicyPortIoTimeout;
    QByteArray reply;
    if (!readReply(socket, message->size(), &reply))
        return kPolicyPortIoTimeout;
    if (reply.isEmpty())
        return kPolicyPortConnectionRefused;
    *replyLength = quint32(reply.size());
    message->replace(0, qMin(reply.size(), message->size()), reply.left(message->size()));
    return kPolicyPortSuccess;
}

} // namespace platform
