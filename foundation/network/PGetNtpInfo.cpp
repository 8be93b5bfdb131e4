/*
 * Runs one NTP exchange as a state machine driven by socket signals and a single-shot timer. The
 * constructor opens the socket, the connected signal sends the first request, and the timer either
 * sends again or gives up. Incoming datagrams are checked against the timestamps sent so far; the
 * first that passes sets the time base and restarts the elapsed clock. Both outcomes go through
 * finish(), which leaves the state at Received or Failed.
 */
#include "foundation/network/PGetNtpInfo.h"

#include "foundation/core/LogFacade.h"
#include "foundation/settings/PhotoLumigridSetting.h"

#include <QRandomGenerator>
#include <QUdpSocket>
#include <QtEndian>

namespace {

constexpr int kPacketSize = 48;
constexpr int kOriginOffset = 24;
constexpr int kTransmitOffset = 40;
constexpr int kTimestampSize = 8;
constexpr int kServerMode = 4;
constexpr int kLowestStratum = 1;
constexpr int kHighestStratum = 15;
// Leap indicator 3: the server's own clock is not synchronised.
constexpr int kUnsynchronised = 3;
// Seconds from 1900-01-01 to 1970-01-01, both UTC.
constexpr qint64 kNtpToUnixSeconds = 2208988800LL;

// The first four bytes hold the local time in NTP seconds, the last four are random. A wrong local
// clock does no harm here, because the stamp is only compared with its echo.
QByteArray transmitTimestamp()
{
    const quint32 seconds
        = quint32(QDateTime::currentSecsSinceEpoch() + kNtpToUnixSeconds) & 0xFFFFFFFFu;
    QByteArray stamp(kTimestampSize, '\0');
    qToBigEndian(seconds, stamp.data());
    qToBigEndian(QRandomGenerator::system()->generate(), stamp.data() + 4);
    return stamp;
}

QByteArray requestPacket(const QByteArray &timestamp)
{
    QByteArray packet(kPacketSize, '\0');
    // 0x1B is 00 011 011 in binary: leap indicator 0, version 3, mode 3 (client).
    packet[0] = char(0x1B);
    packet[2] = char(4);
    packet[3] = char(0xFA);
    packet[5] = char(1);
    packet[9] = char(1);
    packet.replace(kTransmitOffset, kTimestampSize, timestamp);
    return packet;
}

} // namespace

PGetNtpInfo::PGetNtpInfo(const QString &server, quint16 port, int retryIntervalMs, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_port(port)
{
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(retryIntervalMs);
    connect(&m_retryTimer, &QTimer::timeout, this, &PGetNtpInfo::onTimeout);
    // The restart() on a reply needs a timer that was started before.
    m_sinceFetch.start();
    start();
}

PGetNtpInfo::~PGetNtpInfo() = default;

QString PGetNtpInfo::configuredServer()
{
    const QString server = MultiHelper::PhotoLumigridSetting()
                               .value(QStringLiteral("ntpServer"))
                               .toString()
                               .trimmed();
    return server.isEmpty() ? QStringLiteral("pool.ntp.org") : server;
}

QDateTime PGetNtpInfo::currentTime() const
{
    if (m_state != Received)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(m_networkMsecs + m_sinceFetch.elapsed(), Qt::UTC);
}

bool PGetNtpInfo::isFinished() const
{
    return m_state == Received || m_state == Failed;
}

void PGetNtpInfo::start()
{
    m_socket = new QUdpSocket(this);
    connect(m_socket, &QUdpSocket::connected, this, &PGetNtpInfo::onConnectsucess);
    connect(m_socket, &QUdpSocket::readyRead, this, &PGetNtpInfo::onReadPendingDatagrams);
    // Set before connectToHost(), so a connected signal raised within that call is not overwritten
    // by Connecting.
    m_state = Connecting;
    m_socket->connectToHost(m_server, m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    m_retryTimer.start();
}

void PGetNtpInfo::onConnectsucess()
{
    m_state = Connected;
    sendRequest();
}

void PGetNtpInfo::sendRequest()
{
    if (!m_socket)
        return;
    const QByteArray timestamp = transmitTimestamp();
    // Earlier stamps stay in the list, so a late reply to the first request still counts after the
    // second was sent.
    m_sentTimestamps.append(timestamp);
    m_socket->flush();
    m_socket->write(requestPacket(timestamp));
    m_socket->flush();
}

const char *PGetNtpInfo::refusalOf(const QByteArray &datagram,
                                   const QVector<QByteArray> &sentTimestamps)
{
    // Checked first, because the tests below read fixed offsets. A first byte of 0x24 gives mode 4
    // and leap 0 and passes; 0xE4 gives mode 4 but leap 3 and is refused as "leap".
    if (datagram.size() != kPacketSize)
        return "size";
    if ((quint8(datagram[0]) & 0x07) != kServerMode)
        return "mode";
    if ((quint8(datagram[0]) >> 6) == kUnsynchronised)
        return "leap";
    if (quint8(datagram[1]) < kLowestStratum || quint8(datagram[1]) > kHighestStratum)
        return "stratum";
    if (datagram.mid(kTransmitOffset, kTimestampSize) == QByteArray(kTimestampSize, '\0'))
        return "transmit";
    if (!sentTimestamps.contains(datagram.mid(kOriginOffset, kTimestampSize)))
        return "origin";
    return nullptr;
}

bool PGetNtpInfo::isAnswer(const QByteArray &datagram) const
{
    const char *reason = refusalOf(datagram, m_sentTimestamps);
    if (!reason)
        return true;
    logWriteFmt(2, "", 0, "PGetNtpInfo::onReadPendingDatagrams", "photo",
                "ntp datagram dropped[reason:%s][size:%d]", reason, int(datagram.size()), kLogEnd);
    return false;
}

void PGetNtpInfo::onReadPendingDatagrams()
{
    while (!isFinished() && m_socket && m_socket->hasPendingDatagrams()) {
        QByteArray datagram(int(qMax<qint64>(m_socket->pendingDatagramSize(), 0)), '\0');
        const qint64 read = m_socket->readDatagram(datagram.data(), datagram.size());
        if (read < 0 || !isAnswer(datagram.left(int(read))))
            continue;
        // Only the whole seconds are used: 2208988860 gives 60 after the subtraction, so 60000 ms.
        const quint32 seconds = qFromBigEndian<quint32>(datagram.constData() + kTransmitOffset);
        m_networkMsecs = (qint64(seconds) - kNtpToUnixSeconds) * 1000;
        m_sinceFetch.restart();
        finish(true);
    }
}

void PGetNtpInfo::onTimeout()
{
    if (isFinished())
        return;
    // With one retry and the default 4000 ms, the query fails after about 8 seconds. While still
    // connecting, the retry is used up without sending; onConnectsucess() sends the request later.
    if (m_retriesLeft > 0) {
        --m_retriesLeft;
        if (m_state == Connected)
            sendRequest();
        m_retryTimer.start();
        return;
    }
    finish(false);
}

void PGetNtpInfo::finish(bool ok)
{
    m_retryTimer.stop();
    if (m_socket) {
        m_socket->disconnectFromHost();
        m_socket->close();
    }
    // The state changes before the signal, so a slot on finished() already gets the final
    // isFinished() and currentTime().
    m_state = ok ? Received : Failed;
    emit finished(ok);
}
