/*
 * Answers setting queries over a local socket, one fixed-size message per connection.
 * onNewConnection drops peers of other users, onRequestData waits until a whole request has
 * arrived, and replyTo builds the answer from m_settings. Closing the connection afterwards marks
 * the end of the reply, as LocalPolicyPort reads until then.
 */
#include "platform/policy/LocalPolicyService.h"

#include "platform/policy/PolicySocket.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

namespace platform {

namespace {
constexpr quint32 kQuerySetting = 12;
// Three little-endian 32-bit words come before the text: the query at 0, the status at 4 and the
// text's byte length at 8. The text is UTF-16.
constexpr int kTextOffset = 12;
// The service's error statuses (Win32 codes).
constexpr quint32 kInvalidFunction = 1;
constexpr quint32 kNotFound = 2;
constexpr quint32 kInvalidParameter = 87;

quint32 wordAt(const QByteArray &message, int offset)
{
    return qFromLittleEndian<quint32>(message.constData() + offset);
}

void setWordAt(QByteArray *message, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, message->data() + offset);
}

// The request's name, up to its terminating NUL and never past the message.
QString requestName(const QByteArray &request, bool *ok)
{
    // The length counts the terminating NUL: "ab" needs 6 bytes, and with 4 the loop finds no NUL
    // and the name is refused.
    const quint32 byteLength = wordAt(request, 8);
    const int room = LocalPolicyService::kMessageSize - kTextOffset;
    *ok = byteLength >= 2 && byteLength % 2 == 0 && byteLength <= quint32(room);
    if (!*ok)
        return QString();
    const auto *text = reinterpret_cast<const char16_t *>(request.constData() + kTextOffset);
    int length = 0;
    while (length < int(byteLength / 2) && qFromLittleEndian(text[length]) != 0)
        ++length;
    *ok = length < int(byteLength / 2);
    QString name(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        name[i] = QChar(qFromLittleEndian(text[i]));
    return name;
}
} // namespace

LocalPolicyService::LocalPolicyService(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // The option applies when the socket is created, so it must be set before listen.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &LocalPolicyService::onNewConnection);
}

LocalPolicyService::~LocalPolicyService() = default;

bool LocalPolicyService::listen(const QString &portName)
{
    const QString path = policySocketPath(portName);
    if (path.isEmpty())
        return false;
    // A socket file left by an ended service would make listen fail.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

void LocalPolicyService::setSetting(const QString &name, const QString &text)
{
    m_settings.insert(name, text);
}

// The request must hold at least kMessageSize bytes, as the words are read unchecked. An error
// reply is the request with only its status changed.
QByteArray LocalPolicyService::replyTo(const QByteArray &request) const
{
    QByteArray reply = request;
    bool ok = false;
    const QString name = requestName(request, &ok);
    quint32 status = 0;
    if (wordAt(request, 0) != kQuerySetting)
        status = kInvalidFunction;
    else if (!ok)
        status = kInvalidParameter;
    else if (!m_settings.contains(name))
        status = kNotFound;
    setWordAt(&reply, 4, status);
    if (status != 0)
        return reply;
    // The 284 text bytes hold 142 units, so a value is cut to 141 to leave room for the NUL.
    const QString value = m_settings.value(name).left((kMessageSize - kTextOffset) / 2 - 1);
    // Clearing the whole text area removes the requested name and supplies the terminating NUL.
    reply.replace(kTextOffset, kMessageSize - kTextOffset,
                  QByteArray(kMessageSize - kTextOffset, '\0'));
    for (int i = 0; i < value.size(); ++i)
        qToLittleEndian<char16_t>(value.at(i).unicode(), reply.data() + kTextOffset + 2 * i);
    setWordAt(&reply, 8, quint32((value.size() + 1) * 2));
    return reply;
}

void LocalPolicyService::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Connected before the user check, so that an aborted socket is deleted too.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onRequestData(socket); });
        // Data may have arrived before readyRead was connected, and no further signal need follow.
        onRequestData(socket);
    }
}

void LocalPolicyService::onRequestData(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < kMessageSize)
        return;
    // The write is only queued; disconnectFromServer sends what is pending before it closes.
    socket->write(replyTo(socket->read(kMessageSize)));
    socket->disconnectFromServer();
}

} // namespace platform
