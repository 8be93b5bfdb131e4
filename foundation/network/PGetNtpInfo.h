#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

class QUdpSocket;

// Asks an NTP server for the time once over UDP (one request, one more after the retry
// interval, then failure), reports the outcome once with finished(), and afterwards serves the
// network time advanced by a monotonic clock.
//
// A reply counts only when it answers one of our own requests: 48 bytes, server mode, a
// synchronised server (stratum 1 to 15, leap indicator not 3), a transmit time that is not zero,
// and our transmit timestamp echoed as its origin. Each request carries
// a random fraction, so a sender that cannot see our traffic cannot forge an answer. Anything
// else is dropped and the query waits on.
//
// Lives on the thread that creates it.
class PGetNtpInfo : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 123;
    static constexpr int kDefaultRetryIntervalMs = 4000;

    // Starts the query at once.
    explicit PGetNtpInfo(const QString &server, quint16 port = kDefaultPort,
                         int retryIntervalMs = kDefaultRetryIntervalMs, QObject *parent = nullptr);
    ~PGetNtpInfo() override;

    // The setting "ntpServer" of the browser's settings, "pool.ntp.org" when unset.
    static QString configuredServer();

    // The network time now; a null date-time before a reply and after a failure.
    QDateTime currentTime() const;
    // True once the query ended, either way.
    bool isFinished() const;
    // Milliseconds since 1970-01-01 UTC when the reply arrived; meaningful once finished(true).
    qint64 networkMsecs() const { return m_networkMsecs; }

    // Why the datagram is no answer to a request with one of the sent transmit timestamps (the
    // field of the log line), or null when it is one.
    static const char *refusalOf(const QByteArray &datagram,
                                 const QVector<QByteArray> &sentTimestamps);

signals:
    void finished(bool ok);

private slots:
    void onConnectsucess();
    void onReadPendingDatagrams();
    void onTimeout();

private:
    enum State { Constructed, Connecting, Connected, Received, Failed };

    void start();
    void sendRequest();
    // True when the datagram answers one of our requests; logs why not otherwise.
    bool isAnswer(const QByteArray &datagram) const;
    void finish(bool ok);

    QString m_server;
    quint16 m_port;
    QPointer<QUdpSocket> m_socket;
    QElapsedTimer m_sinceFetch;
    qint64 m_networkMsecs = 0;
    State m_state = Constructed;
    int m_retriesLeft = 1;
    QTimer m_retryTimer;
    // The transmit timestamps of the requests sent, as their 8 bytes on the wire.
    QVector<QByteArray> m_sentTimestamps;
};
