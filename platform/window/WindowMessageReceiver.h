#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace platform {

// The receiving end of WindowMessenger for one window: a local socket in the runtime folder,
// named after the window's handle and open to this user only. Every connection must come from
// a process of the accepted user id (checked on the socket itself) and carry one frame no
// larger than the cap; anything else is dropped and reported by messageRefused. Any process of
// the machine may connect, so refusals are reported at most once a second: the first at once,
// the ones after it as one count when the second is over. The handler runs on the receiver's
// thread and its answer is the one-byte reply.
class WindowMessageReceiver : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<quint8(quint32 tag, const QByteArray &bytes)>;

    explicit WindowMessageReceiver(Handler handler, QObject *parent = nullptr);
    ~WindowMessageReceiver() override;

    // Listens for the window; a socket left by a process that died is replaced. Listening
    // again for another handle first stops the previous socket.
    bool listen(quint32 window);
    void close();
    bool isListening() const;
    QString socketPath() const;

    // The user whose processes may send; the effective user by default.
    void setAcceptedUid(uint uid) { m_acceptedUid = uid; }

    // The user id at the other end of a connected local socket; false when it cannot be read.
    static bool peerUid(qintptr socketDescriptor, uint *uid);

signals:
    // What was refused, for the owner's log.
    void messageRefused(const QString &reason);

private:
    void onNewConnection();
    void readFrame(QLocalSocket *socket);
    void refuse(const QString &reason);
    void onRefusalQuietEnded();

    Handler m_handler;
    QLocalServer *m_server = nullptr;
    uint m_acceptedUid;
    QTimer *m_refusalQuiet;
    int m_unreportedRefusals = 0;
};

} // namespace platform
