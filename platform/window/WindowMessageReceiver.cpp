/*
 * Accepts local connections, checks the user at the other end, collects one frame, passes it to
 * the handler and sends the answer byte back. A new connection goes through onNewConnection, and
 * readFrame then runs again on each arrival of data until the frame is complete. Refusals from
 * every step meet in refuse, where a single-shot timer limits how often they are reported.
 */
#include "platform/window/WindowMessageReceiver.h"

#include "platform/window/WindowMessageFrame.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {
// A peer that connects but never completes its frame is dropped after this long.
constexpr int kIdleConnectionMs = 5000;
constexpr int kRefusalQuietMs = 1000;
} // namespace

WindowMessageReceiver::WindowMessageReceiver(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_acceptedUid(geteuid())
    , m_refusalQuiet(new QTimer(this))
{
    m_refusalQuiet->setSingleShot(true);
    m_refusalQuiet->setInterval(kRefusalQuietMs);
    connect(m_refusalQuiet, &QTimer::timeout, this, &WindowMessageReceiver::onRefusalQuietEnded);
}

WindowMessageReceiver::~WindowMessageReceiver()
{
    close();
}

bool WindowMessageReceiver::listen(quint32 window)
{
    close();
    const QString path = WindowMessageFrame::socketPath(window);
    if (window == 0 || path.isEmpty())
        return false;
    m_server = new QLocalServer(this);
    // The access option takes effect when the socket is created, so it is set before listen.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left behind would make listen fail because the address is in use.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        emit messageRefused(QStringLiteral("listen fail[%1]").arg(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &WindowMessageReceiver::onNewConnection);
    return true;
}

// Accepted sockets are children of the server, so deleting it also ends the connections still
// open.
void WindowMessageReceiver::close()
{
    if (!m_server)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

bool WindowMessageReceiver::isListening() const
{
    return m_server && m_server->isListening();
}

QString WindowMessageReceiver::socketPath() const
{
    return m_server ? m_server->fullServerName() : QString();
}

bool WindowMessageReceiver::peerUid(qintptr socketDescriptor, uint *uid)
{
    // The kernel records these credentials when the connection is made; the peer's message has no
    // influence on them.
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return false;
    *uid = credentials.uid;
    return true;
}

void WindowMessageReceiver::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        uint uid = 0;
        if (!peerUid(socket->socketDescriptor(), &uid) || uid != m_acceptedUid) {
            refuse(QStringLiteral("peer refused[uid:%1]").arg(uid));
            // The deleteLater connection is made only for accepted peers, so a refused socket is
            // scheduled for deletion by hand.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrame(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The time runs from the accept and is not extended by arriving bytes. With the socket as
        // context, the timer call is dropped once the socket is gone.
        QTimer::singleShot(kIdleConnectionMs, socket, [socket] { socket->abort(); });
        // Bytes that came in before readyRead was connected raise no further signal, so they are
        // looked at now.
        readFrame(socket);
    }
}

void WindowMessageReceiver::readFrame(QLocalSocket *socket)
{
    quint32 tag = 0;
    quint32 byteCount = 0;
    // Peeking leaves the header in the buffer, so an incomplete frame can be examined afresh at
    // the next readyRead.
    if (!WindowMessageFrame::decodeHeader(socket->peek(WindowMessageFrame::kHeaderBytes), &tag,
                                          &byteCount))
        return;
    if (byteCount > WindowMessageFrame::kMaxPayloadBytes) {
        refuse(QStringLiteral("frame too large[tag:%1, bytes:%2]").arg(tag).arg(byteCount));
        socket->abort();
        return;
    }
    // The sum is made in 64 bits; a count of 100 needs 108 buffered bytes before anything is taken
    // out.
    if (socket->bytesAvailable() < qint64(WindowMessageFrame::kHeaderBytes) + byteCount)
        return;
    socket->read(WindowMessageFrame::kHeaderBytes);
    const QByteArray bytes = socket->read(byteCount);
    // The frame is complete: nothing more is read from this peer.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const char answer = char(m_handler ? m_handler(tag, bytes) : 0);
    // The peer may have hung up before the handler returned; then there is nobody to answer.
    if (socket->state() == QLocalSocket::ConnectedState) {
        socket->write(&answer, 1);
        socket->flush();
        socket->disconnectFromServer();
    }
}

void WindowMessageReceiver::refuse(const QString &reason)
{
    if (m_refusalQuiet->isActive()) {
        ++m_unreportedRefusals;
        return;
    }
    emit messageRefused(reason);
    m_refusalQuiet->start();
}

void WindowMessageReceiver::onRefusalQuietEnded()
{
    // A quiet second leaves the timer stopped, so the next refusal is reported at once.
    if (m_unreportedRefusals == 0)
        return;
    emit messageRefused(QStringLiteral("more refused[count:%1]").arg(m_unreportedRefusals));
    m_unreportedRefusals = 0;
    // The summary opens a new quiet second. Five refusals in one burst give the first reason at
    // once, then "count:4", and any later ones wait again.
    m_refusalQuiet->start();
}

} // namespace platform
