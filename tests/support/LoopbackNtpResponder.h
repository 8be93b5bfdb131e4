#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>
#include <functional>

// An NTP server on loopback (an ephemeral port of 127.0.0.1) that hands every request to the
// test, which decides the answer.
class LoopbackNtpResponder : public QObject
{
public:
    using Answer = std::function<QList<QByteArray>(const QByteArray &request, int index)>;

    LoopbackNtpResponder()
    {
        m_socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] { onRequests(); });
    }

    quint16 port() const { return m_socket.localPort(); }
    void setAnswer(const Answer &answer) { m_answer = answer; }

    // A server's reply to the request: server mode, stratum 2, the request's transmit
    // timestamp as its origin, the given seconds since 1900 as its own.
    static QByteArray replyTo(const QByteArray &request, quint32 serverSeconds)
    {
        QByteArray reply(48, '\0');
        reply[0] = char(0x24);
        reply[1] = char(2);
        reply.replace(24, 8, request.mid(40, 8));
        qToBigEndian(serverSeconds, reply.data() + 40);
        return reply;
    }

    QList<QByteArray> requests;

private:
    void onRequests()
    {
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram request = m_socket.receiveDatagram();
            requests.append(request.data());
            if (!m_answer)
                continue;
            for (const QByteArray &reply : m_answer(request.data(), requests.size() - 1))
                m_socket.writeDatagram(reply, request.senderAddress(), request.senderPort());
        }
    }

    QUdpSocket m_socket;
    Answer m_answer;
};
