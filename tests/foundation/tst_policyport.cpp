/*
 * Runs policy queries and self restarts against scripted or recording replacements. TestPolicyPort
 * installs ScriptedPort before each test, so the query functions reach connectPort, which answers
 * from an in-process LocalPolicyService and can then falsify the status, the reply length or the
 * text. Its last test removes that port and sends queries over a socket to a service on a second
 * thread. TestSelfRestart builds a file tree for each case and reads the captured starts and
 * sandbox switches. main runs both classes and merges their results.
 */
#include "foundation/launch/PolicyQuery.h"
#include "foundation/launch/SelfRestart.h"
#include "platform/policy/LocalPolicyService.h"
#include "platform/policy/PolicyPort.h"
#include "platform/policy/PolicySocket.h"
#include "support/LaunchTree.h"
#include "support/RecordingSeams.h"
#include "support/SandboxRecorder.h"

#include <QTest>
#include <QThread>
#include <QtEndian>
#include <climits>

using namespace corvolite;

namespace {
// A port that answers with the stand-in service's reply, optionally damaged, and counts calls.
class ScriptedPort : public platform::PolicyPort
{
public:
    // The message is exchanged in place: the request comes in and the reply overwrites it. A
    // non-zero status returns before the message or the length is touched, so the query has only
    // that status to go by.
    std::int32_t connectPort(const QString &, QByteArray *message, quint32 *replyLength) override
    {
        // Counted ahead of the status check, so a test can tell a query that was turned down
        // before the port from one that reached it.
        ++m_calls;
        if (m_status != 0)
            return m_status;
        *message = m_service.replyTo(*message);
        *replyLength = m_replyLength;
        if (m_byteLength) {
            // A claimed length with the block filled to its end and no terminator in it.
            qToLittleEndian<quint32>(m_byteLength, message->data() + 8);
            message->replace(12, kLdpMessageSize - 12, QByteArray(kLdpMessageSize - 12, '7'));
        }
        return 0;
    }
    platform::LocalPolicyService m_service;
    int m_calls = 0;
    std::int32_t m_status = 0;
    quint32 m_replyLength = kLdpMessageSize;
    quint32 m_byteLength = 0; // non-zero: overrides the reply's text and its length
};
} // namespace

class TestPolicyPort : public QObject
{
    Q_OBJECT

private:
    // One port serves all tests of the class. init resets its counters and overrides, but settings
    // stored in its service stay from one test to the next, so each test sets the values it relies
    // on.
    ScriptedPort m_port;

private slots:
    void init()
    {
        m_port.m_calls = 0;
        m_port.m_status = 0;
        m_port.m_replyLength = kLdpMessageSize;
        m_port.m_byteLength = 0;
        platform::PolicyPort::setCurrent(&m_port);
    }
    // With no port installed, queries go to the socket, which localServiceAnswers makes use of.
    // Clearing it also keeps the global pointer from outliving m_port.
    void cleanup() { platform::PolicyPort::setCurrent(nullptr); }

    void nameLengthLimit()
    {
        // The setting exists under the full 141-character name, so the 7 shows that no character
        // was cut off. One character more is refused before the port is called, which is why the
        // count stays at 1.
        m_port.m_service.setSetting(QString(141, QLatin1Char('n')), QStringLiteral("7"));
        QCOMPARE(ldpQueryInt(QString(141, QLatin1Char('n'))), 7);
        QCOMPARE(m_port.m_calls, 1);
        QCOMPARE(ldpQueryInt(QString(142, QLatin1Char('n'))), INT_MIN);
        QCOMPARE(policyLastError(), quint32(PolicyErrorInsufficientBuffer));
        QCOMPARE(m_port.m_calls, 1);
    }

    void integerValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("hex") << "0x1F" << 31;
        QTest::newRow("decimal") << "42" << 42;
        QTest::newRow("negative") << "-5" << -5;
        // INT_MIN stands for "no integer" here, the same value that a failed query gives.
        QTest::newRow("not a number") << "on" << INT_MIN;
        QTest::newRow("empty") << "" << INT_MIN;
    }
    void integerValues()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        m_port.m_service.setSetting(QStringLiteral("Ovra Photo"), text);
        QCOMPARE(ldpQueryInt(QStringLiteral("Ovra Photo")), value);
    }

    void failuresLeaveTheirReason_data()
    {
        QTest::addColumn<std::int32_t>("status");
        QTest::addColumn<quint32>("replyLength");
        QTest::addColumn<quint32>("byteLength");
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("error");
        QTest::newRow("no service") << platform::kPolicyPortObjectNameNotFound << 296u << 0u
                                    << "Ovra Photo" << quint32(PolicyErrorServerDisabled);
        QTest::newRow("refused") << platform::kPolicyPortConnectionRefused << 296u << 0u
                                 << "Ovra Photo" << quint32(PolicyErrorConnectionRefused);
        // With status 0 the port call itself succeeds, so from this row on the error has to come
        // from examining the reply.
        QTest::newRow("unknown setting") << 0 << 296u << 0u << "other" << 2u;
        QTest::newRow("reply too long")
            << 0 << 297u << 0u << "Ovra Photo" << quint32(PolicyErrorBadLength);
        // A reply of 11 bytes ends before offset 12, where the text would begin.
        QTest::newRow("text past the reply")
            << 0 << 11u << 0u << "Ovra Photo" << quint32(PolicyErrorBadLength);
        // The longest length the reply may claim reaches 4 bytes past the block: reading stops
        // at the block's end.
        QTest::newRow("no terminator in reach")
            << 0 << 296u << 288u << "Ovra Photo" << quint32(PolicyErrorInsufficientBuffer);
    }
    void failuresLeaveTheirReason()
    {
        QFETCH(std::int32_t, status);
        QFETCH(quint32, replyLength);
        QFETCH(quint32, byteLength);
        QFETCH(QString, name);
        QFETCH(quint32, error);
        m_port.m_service.setSetting(QStringLiteral("Ovra Photo"), QStringLiteral("1"));
        m_port.m_status = status;
        m_port.m_replyLength = replyLength;
        m_port.m_byteLength = byteLength;
        QString out = QStringLiteral("stale");
        QVERIFY(!ldpQueryString(kLdpQueryIntegerSetting, name, &out, 512));
        // Read before ldpQueryInt below, which sends a second query through the same port.
        QCOMPARE(policyLastError(), error);
        QCOMPARE(ldpQueryInt(name), INT_MIN);
    }

    void textThatDoesNotFitEmptiesOut()
    {
        // The capacity includes the terminator: the five characters of "12345" are refused with
        // room for 5 and fit with room for 6. On refusal the old "stale" text must be gone as
        // well.
        m_port.m_service.setSetting(QStringLiteral("k"), QStringLiteral("12345"));
        QString out = QStringLiteral("stale");
        QVERIFY(!ldpQueryString(kLdpQueryIntegerSetting, QStringLiteral("k"), &out, 5));
        QVERIFY(out.isEmpty());
        QCOMPARE(policyLastError(), quint32(PolicyErrorInsufficientBuffer));
        QVERIFY(ldpQueryString(kLdpQueryIntegerSetting, QStringLiteral("k"), &out, 6));
        QCOMPARE(out, QStringLiteral("12345"));
        QVERIFY(!ldpQueryString(kLdpQueryIntegerSetting, QString(), &out, 6));
        QCOMPARE(policyLastError(), quint32(PolicyErrorInvalidParameter));
    }

    // The real port against the stand-in service on its own thread.
    void localServiceAnswers()
    {
        // Takes out the scripted port that init installed, so that the socket is used. Nothing
        // listens yet, hence the disabled-server error.
        platform::PolicyPort::setCurrent(nullptr);
        QCOMPARE(ldpQueryInt(QStringLiteral("Ovra Photo")), INT_MIN);
        QCOMPARE(policyLastError(), quint32(PolicyErrorServerDisabled));
        // A socket left behind by a service that ended.
        QFile stale(platform::policySocketPath(kLdpPortName));
        // An ordinary file at the socket's path gives the same error as no file, and it must not
        // keep listen from succeeding further down.
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        QCOMPARE(ldpQueryInt(QStringLiteral("Ovra Photo")), INT_MIN);
        QCOMPARE(policyLastError(), quint32(PolicyErrorServerDisabled));
        QThread thread;
        auto *service = new platform::LocalPolicyService;
        service->setSetting(QStringLiteral("Ovra Photo"), QStringLiteral("0x80000001"));
        // Listening starts before the thread does, so the query cannot come too early.
        QVERIFY(service->listen(kLdpPortName));
        // moveToThread needs an object without a parent, called from the thread that owns it.
        // Afterwards the service handles its socket on the second thread while this one waits for
        // the answer.
        service->moveToThread(&thread);
        // The service lives on the other thread, so it is deleted through that thread's finish and
        // not from here.
        connect(&thread, &QThread::finished, service, &QObject::deleteLater);
        thread.start();
        // Results are kept in locals and compared after the thread has ended. A failing comparison
        // returns from the test, and destroying a QThread that still runs aborts the process.
        const int value = ldpQueryInt(QStringLiteral("Ovra Photo"));
        QString missing;
        const bool found
            = ldpQueryString(kLdpQueryIntegerSetting, QStringLiteral("x"), &missing, 8);
        const quint32 error = policyLastError();
        thread.quit();
        QVERIFY(thread.wait(10000));
        // 0x80000001 is above INT_MAX, so its 32 bits are read as -2147483647. That is one more
        // than INT_MIN and therefore distinct from the failure value.
        QCOMPARE(value, int(0x80000001u));
        QVERIFY(!found);
        QCOMPARE(error, 2u);
    }
};

// Restarts verify and start through a recording starter.
class TestSelfRestart : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase and used by the tree of each test, so a failure there stops the
    // tests that depend on it.
    SigningFixture m_signing;

private slots:
    void initTestCase() { QVERIFY(m_signing.create()); }

    void commandLines_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("argv");
        QTest::newRow("quoted path") << "\"%1\" -a"
                                     << "" << true << QStringList { "-a" };
        QTest::newRow("extra appended") << "\"%1\" -a"
                                        << " -b" << true << QStringList { "-a", "-b" };
        QTest::newRow("bare path") << "%1 x"
                                   << "" << true << QStringList { "x" };
        // "%2" becomes the program's path in capitals. The path in the command line is compared
        // with its letter case, so this one does not count as the program itself.
        QTest::newRow("other letter case") << "\"%2\" -a"
                                           << "" << false << QStringList();
    }
    void commandLines()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, extra);
        QFETCH(bool, started);
        QFETCH(QStringList, argv);
        LaunchTree tree(m_signing);
        const QString program
            = tree.addFile(QStringLiteral("suite/corebin/photo"), LaunchTree::Maker);
        RecordingStarter starter;
        ScopedLaunchContext scoped(&tree.settings(), { &starter, nullptr, program });
        // The recorder keeps adding up across rows; the switches past this count belong to the
        // current one.
        const int scopesBefore = recordedSandboxSwitches().size();
        const QString line = QString(commandLine)
                                 .replace(QLatin1String("%1"), program)
                                 .replace(QLatin1String("%2"), program.toUpper());
        QCOMPARE(restartSelfFrom(line, program, extra), started);
        QCOMPARE(starter.m_starts.size(), started ? 1 : 0);
        if (started) {
            QCOMPARE(starter.m_starts.constFirst().program, program);
            QCOMPARE(starter.m_starts.constFirst().arguments, argv);
            // The restart's own scope encloses the launcher's.
            const QList<QPair<int, bool>> scopes {
                { 3, true }, { 2, true }, { 2, false }, { 3, false }
            };
            QCOMPARE(recordedSandboxSwitches().mid(scopesBefore), scopes);
        } else {
            // A refused restart must not even enter a sandbox scope.
            QCOMPARE(recordedSandboxSwitches().size(), scopesBefore);
        }
    }

    void commandLineText()
    {
        // A bare path gains quotes and a quoted one is not quoted again. Arguments are joined with
        // one space and not trimmed, so " -a" leaves two spaces.
        QCOMPARE(sandboxedCommandLine(QStringLiteral("/p/x"), { QStringLiteral(" -a") }),
                 QStringLiteral("\"/p/x\"  -a"));
        QCOMPARE(sandboxedCommandLine(QStringLiteral("\"/p/x\""),
                                      { QStringLiteral("a"), QStringLiteral("b") }),
                 QStringLiteral("\"/p/x\" a b"));
    }

    void untrustedProgramIsNotStarted()
    {
        LaunchTree tree(m_signing);
        const QString program
            = tree.addFile(QStringLiteral("elsewhere/photo"), LaunchTree::Unsigned);
        RecordingStarter starter;
        ScopedLaunchContext scoped(&tree.settings(), { &starter, nullptr, program });
        // The path is tried bare and in quotes, since either spelling has to lead to the same
        // refusal.
        QVERIFY(!startProcessSandboxed(program, { QStringLiteral("-a") }));
        QVERIFY(!startProcessSandboxed(QLatin1Char('"') + program + QLatin1Char('"'), {}));
        QVERIFY(starter.m_starts.isEmpty());
    }
};

// The bitwise "|" evaluates both sides, so one class failing does not skip the other, and the exit
// code is non-zero if either fails.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestPolicyPort port;
    TestSelfRestart restart;
    return QTest::qExec(&port, argc, argv) | QTest::qExec(&restart, argc, argv);
}

#include "tst_policyport.moc"
