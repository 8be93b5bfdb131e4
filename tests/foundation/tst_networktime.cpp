/*
 * Runs the network time query against a responder on the loopback address, so that each test
 * decides which datagrams come back. Constructing the fetcher starts the query; the test then
 * waits for the finished signal and compares the result, the served time and the requests the
 * responder recorded. One request is followed by one retry, after which the query fails. The good
 * replies carry a fixed server time, so the expected milliseconds are exact, while the stray cases
 * damage an otherwise good reply in one respect each.
 */
#include "foundation/network/PGetNtpInfo.h"
#include "tests/support/LoopbackNtpResponder.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

namespace {

// NTP counts seconds from 1900, Unix from 1970: 25567 days of 86400 seconds lie between them.
constexpr qint64 kNtpToUnixSeconds = 2208988800LL;
// Short, so that the retry and failure cases end quickly.
constexpr int kRetryMs = 150;

// As a decimal 3881512704; less the offset above this is 1672523904 in Unix seconds, hence the
// 1672523904000 ms expected in the tests.
constexpr quint32 kServerSeconds = 0xE75B2F00u;

using Damage = QByteArray (*)(QByteArray);

} // namespace

// Lets the function pointer type travel through addColumn and QFETCH.
Q_DECLARE_METATYPE(Damage)

class TestNetworkTime : public QObject
{
    Q_OBJECT

private slots:
    void replyGivesTheNetworkTime()
    {
        LoopbackNtpResponder responder;
        responder.setAnswer([](const QByteArray &request, int) {
            return QList<QByteArray> { LoopbackNtpResponder::replyTo(request, kServerSeconds) };
        });
        PGetNtpInfo fetcher(QStringLiteral("127.0.0.1"), responder.port(), kRetryMs);
        // The spy is attached after the query has begun, which works because the signal comes from
        // the event loop and not from the constructor.
        QSignalSpy finished(&fetcher, &PGetNtpInfo::finished);
        QVERIFY(!fetcher.isFinished());
        QVERIFY(fetcher.currentTime().isNull());

        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(fetcher.isFinished());
        QCOMPARE(fetcher.networkMsecs(), Q_INT64_C(1672523904000));

        QCOMPARE(responder.requests.size(), 1);
        const QByteArray request = responder.requests.first();
        QCOMPARE(request.size(), 48);
        // 0x1B is 00 011 011 in bits: no leap warning, version 3, mode 3 for a client.
        QCOMPARE(quint8(request[0]), quint8(0x1B));
        QCOMPARE(quint8(request[2]), quint8(4));
        // The precision is a signed power of two: 0xFA is -6, about 16 ms.
        QCOMPARE(quint8(request[3]), quint8(0xFA));
        // Bytes 4 to 7 and 8 to 11 are root delay and root dispersion in 16.16 fixed point, so a 1
        // in the second byte of each means one second.
        QCOMPARE(quint8(request[5]), quint8(1));
        QCOMPARE(quint8(request[9]), quint8(1));
        for (int byte : { 1, 4, 6, 7, 8, 10, 11, 24, 31, 32, 39 })
            QCOMPARE(quint8(request[byte]), quint8(0));
        // The transmit time starts at byte 40 with its whole seconds. Five seconds of slack allow
        // for the time between sending and this check.
        const qint64 sentSeconds = qFromBigEndian<quint32>(request.constData() + 40);
        QVERIFY(qAbs(sentSeconds - (QDateTime::currentSecsSinceEpoch() + kNtpToUnixSeconds)) <= 5);
    }

    // The time served advances with the monotonic clock from the reply on.
    void currentTimeAdvancesFromTheReply()
    {
        LoopbackNtpResponder responder;
        responder.setAnswer([](const QByteArray &request, int) {
            return QList<QByteArray> { LoopbackNtpResponder::replyTo(request, kServerSeconds) };
        });
        // Clocks bracket each reading, so a busy machine pausing this thread anywhere widens
        // the bounds instead of failing the check.
        QElapsedTimer sinceAsked;
        // Started before the request goes out, so its reading can't be shorter than the time since
        // the reply.
        sinceAsked.start();
        PGetNtpInfo fetcher(QStringLiteral("127.0.0.1"), responder.port(), kRetryMs);
        QSignalSpy finished(&fetcher, &PGetNtpInfo::finished);
        QVERIFY(finished.wait(5000));
        QElapsedTimer outer;
        // The outer clock starts before the first reading and stops after the second, the inner
        // one starts after the first and stops before the second. The true advance lies between
        // the two.
        outer.start();
        const QDateTime first = fetcher.currentTime();
        QElapsedTimer inner;
        inner.start();
        const qint64 askedAtMost = sinceAsked.elapsed();
        QCOMPARE(first.timeSpec(), Qt::UTC);
        // The server time is the zero point: what exceeds it is the time that passed since the
        // reply arrived.
        const qint64 sinceReply = first.toMSecsSinceEpoch() - Q_INT64_C(1672523904000);
        QVERIFY2(sinceReply >= 0 && sinceReply <= askedAtMost + 1,
                 qPrintable(QStringLiteral("%1 after the reply, asked %2 ago")
                                .arg(sinceReply)
                                .arg(askedAtMost)));
        QTest::qWait(300);
        const qint64 atLeast = inner.elapsed();
        const QDateTime second = fetcher.currentTime();
        const qint64 atMost = outer.elapsed();
        // Each clock counts whole milliseconds: one of rounding either way.
        const qint64 advanced = first.msecsTo(second);
        QVERIFY2(advanced >= atLeast - 1 && advanced <= atMost + 1,
                 qPrintable(
                     QStringLiteral("%1 not in [%2, %3]").arg(advanced).arg(atLeast).arg(atMost)));
    }

    // Datagrams that do not answer our request change nothing: the query runs on to its end.
    void strayDatagramsAreDropped_data()
    {
        QTest::addColumn<Damage>("damage");
        // The explicit conversion gives each lambda the column's type; it works only for lambdas
        // without captures.
        QTest::newRow("47 bytes") << Damage([](QByteArray reply) { return reply.left(47); });
        QTest::newRow("49 bytes") << Damage([](QByteArray reply) { return reply + '\0'; });
        // 0x23 is 00 100 011 in bits: version 4, but mode 3, a client's request instead of a
        // server's answer.
        QTest::newRow("client mode") << Damage([](QByteArray reply) {
            reply[0] = char(0x23);
            return reply;
        });
        // Valid servers have strata 1 to 15; 0 marks a control message and 16 an unsynchronised
        // server.
        QTest::newRow("stratum 0") << Damage([](QByteArray reply) {
            reply[1] = char(0);
            return reply;
        });
        QTest::newRow("stratum 16") << Damage([](QByteArray reply) {
            reply[1] = char(16);
            return reply;
        });
        // Bytes 24 to 31 echo the transmit time of the request. One flipped bit makes this the
        // answer to some other request.
        QTest::newRow("other origin") << Damage([](QByteArray reply) {
            reply[31] = char(reply[31] ^ 0x01);
            return reply;
        });
        QTest::newRow("8 bytes") << Damage([](QByteArray reply) { return reply.right(8); });
        // 0xE4 is 11 100 100 in bits: the mode is a server's, but leap indicator 3 says that its
        // clock is not set.
        QTest::newRow("unsynchronised leap indicator") << Damage([](QByteArray reply) {
            reply[0] = char(0xE4);
            return reply;
        });
        QTest::newRow("zero transmit time") << Damage([](QByteArray reply) {
            reply.replace(40, 8, QByteArray(8, '\0'));
            return reply;
        });
    }
    void strayDatagramsAreDropped()
    {
        QFETCH(Damage, damage);
        LoopbackNtpResponder responder;
        responder.setAnswer([&](const QByteArray &request, int) {
            return QList<QByteArray> { damage(
                LoopbackNtpResponder::replyTo(request, kServerSeconds)) };
        });
        PGetNtpInfo fetcher(QStringLiteral("127.0.0.1"), responder.port(), kRetryMs);
        QSignalSpy finished(&fetcher, &PGetNtpInfo::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        // The damaged reply to the first request neither ends the query nor stops the retry, so a
        // second request goes out before the failure.
        QCOMPARE(responder.requests.size(), 2);
        QVERIFY(fetcher.currentTime().isNull());
        QVERIFY(fetcher.isFinished());
    }

    void noReplyFailsAfterTheRetry()
    {
        // With no answer set the responder only records what it receives.
        LoopbackNtpResponder responder;
        PGetNtpInfo fetcher(QStringLiteral("127.0.0.1"), responder.port(), kRetryMs);
        QSignalSpy finished(&fetcher, &PGetNtpInfo::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(responder.requests.size(), 2);
        QVERIFY(fetcher.isFinished());
        QVERIFY(fetcher.currentTime().isNull());
    }

    void replyToTheSecondRequestCounts()
    {
        LoopbackNtpResponder responder;
        responder.setAnswer([](const QByteArray &request, int index) {
            return index == 0
                ? QList<QByteArray>()
                : QList<QByteArray> { LoopbackNtpResponder::replyTo(request, kServerSeconds) };
        });
        PGetNtpInfo fetcher(QStringLiteral("127.0.0.1"), responder.port(), kRetryMs);
        QSignalSpy finished(&fetcher, &PGetNtpInfo::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(responder.requests.size(), 2);
        // Each request carries its own transmit time, so a reply can be matched to the request it
        // answers.
        QVERIFY(responder.requests[0].mid(40, 8) != responder.requests[1].mid(40, 8));
        QCOMPARE(fetcher.networkMsecs(), Q_INT64_C(1672523904000));
    }

    // The first answer stands; the query is over and a second answer finds no listener.
    void secondReplyIsIgnored()
    {
        LoopbackNtpResponder responder;
        responder.setAnswer([](const QByteArray &request, int) {
            return QList<QByteArray> { LoopbackNtpResponder::replyTo(request, kServerSeconds),
                                       LoopbackNtpResponder::replyTo(request,
                                                                     kServerSeconds + 86400) };
        });
        PGetNtpInfo fetcher(QStringLiteral("127.0.0.1"), responder.port(), kRetryMs);
        QSignalSpy finished(&fetcher, &PGetNtpInfo::finished);
        QVERIFY(finished.wait(5000));
        // Gives a second datagram still waiting in the socket the chance to be delivered before
        // the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(fetcher.networkMsecs(), Q_INT64_C(1672523904000));
    }
};

QTEST_GUILESS_MAIN(TestNetworkTime)

#include "tst_networktime.moc"
