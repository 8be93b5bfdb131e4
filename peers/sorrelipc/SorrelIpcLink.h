#pragma once

#include "cloud/ipc/SorrelFrameBuffer.h"
#include "cloud/ipc/SorrelRecords.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <string>

class QLocalSocket;
class QSocketNotifier;
class QTimer;
class SorrelIpcEvents;

// The library's one connection to the cloud client, living on the library's own thread. Calls
// may start on any thread: each gets an id at once and its frame is sent on the link's thread.
// Every call with a receiver is answered exactly once: by the client, or with ok false when it
// could not be sent or the link dropped before the answer. While the client is absent the link
// keeps trying to connect, so notices flow as soon as it runs.
class SorrelIpcLink : public QObject
{
    Q_OBJECT

public:
    // The client must be the verified program at clientPath.
    SorrelIpcLink(const QString &socketPath, const QString &clientPath, SorrelIpcEvents &events);
    ~SorrelIpcLink() override;

    // Any thread. A call id, or empty when the call cannot be framed.
    QString callWithRecord(const QString &method, const QString &recordType, std::string record,
                           QObject *receiver, const QString &slot);
    QString callWithTexts(const QString &method, const QStringList &texts, QObject *receiver,
                          const QString &slot);
    // Any thread: the answer of a pending call is dropped; false when none is pending.
    bool cancel(const QString &callId);

    // On the link's thread, once it runs.
    void start();

private:
    struct Pending
    {
        QPointer<QObject> receiver;
        QString slot;
        bool textCall = false;
    };

    QString startCall(ovra::sorrel::SorrelFrame frame, QObject *receiver, const QString &slot,
                      bool textCall);
    void send(const QString &callId, const QByteArray &bytes);
    // Any thread: writes the frame on the caller's thread while the link is up, so a call does
    // not wait for the link's thread to wake; what the socket does not take at once is left to
    // the link's thread. False while the link is down.
    bool writeNow(const QByteArray &bytes);
    void writeOutgoing();
    void openWriter();
    void closeWriter();
    bool connectNow();
    bool peerIsTheClient();
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void dropLink(const char *reason);
    void handleFrame(const QByteArray &bytes);
    void handleAnswer(const ovra::sorrel::SorrelFrame &frame);
    void handleNotice(const ovra::sorrel::SorrelFrame &frame);
    void answer(const QString &callId, bool ok, const ovra::sorrel::SorrelFrame *frame);
    void failAllPending();

    const QString m_socketPath;
    const QString m_clientPath;
    SorrelIpcEvents &m_events;
    QLocalSocket *m_socket = nullptr;
    QTimer *m_retry = nullptr;
    SorrelFrameBuffer m_buffer;
    // The link's own descriptor of the socket for writing, so that no write ever lands on a
    // descriptor the socket has closed and the process reused.
    QMutex m_writeLock;
    int m_writeFd = -1;
    QByteArray m_outgoing;
    QSocketNotifier *m_writable = nullptr;
    QMutex m_pendingLock;
    QHash<QString, Pending> m_pending;
    std::atomic<quint64> m_nextCall { 1 };
};
