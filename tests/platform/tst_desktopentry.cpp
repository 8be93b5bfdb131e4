/*
 * Covers two separate parts: the text written for a desktop entry, and the replies of the policy
 * service to binary requests. The entry tests check that special characters in a path or name stay
 * inside their own value. The service test fills a fixed-size little-endian message, passes it to
 * replyTo and reads the status from the reply. A hand-written main runs both classes and merges
 * their results.
 */
#include "platform/policy/LocalPolicyService.h"
#include "platform/shell/DesktopEntry.h"

#include <QTest>
#include <QtEndian>

class TestDesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    // Nothing in a path may become a field code, a second argument or a shell expansion.
    void execQuoting_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/p"
                               << "\"/opt/p\"";
        QTest::newRow("blank") << "/opt/a b"
                               << "\"/opt/a b\"";
        // Exec lines use % to start a field code, so a literal one is doubled.
        QTest::newRow("field code") << "/opt/%F"
                                    << "\"/opt/%%F\"";
        // Without the C++ escapes the path ends in a quote, a backtick, a dollar sign and a
        // backslash; each gains a backslash in front.
        QTest::newRow("reserved") << "/o/\"`$\\"
                                  << "\"/o/\\\"\\`\\$\\\\\"";
    }
    void execQuoting()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        platform::DesktopEntry entry;
        entry.program = program;
        QCOMPARE(platform::desktopExecLine(entry), exec);
    }

    void valuesStayOnTheirLine()
    {
        platform::DesktopEntry entry;
        entry.name = QStringLiteral("a\nExec=/bin/evil");
        entry.program = QStringLiteral("/opt/p");
        const QByteArray text = platform::desktopEntryText(entry, QStringLiteral("Application"));
        // The line break becomes a backslash and the letter n, so the rest stays in the Name value
        // and the one Exec line comes from the program.
        QVERIFY(text.contains("\nName=a\\nExec=/bin/evil\n"));
        QCOMPARE(text.count("\nExec="), 1);
    }
};

// Malformed requests get an error status in a reply of the message's size, never a read past it.
class TestPolicyServiceReplies : public QObject
{
    Q_OBJECT

private slots:
    void malformedRequests_data()
    {
        QTest::addColumn<quint32>("queryId");
        QTest::addColumn<quint32>("byteLength");
        QTest::addColumn<quint32>("status");
        QTest::newRow("answered") << 12u << 4u << 0u;
        QTest::newRow("other query") << 7u << 4u << 1u;
        // Adding 16 to this length wraps to 0 in 32 bits, so a bounds check on such a sum could
        // wrongly pass.
        QTest::newRow("length past the block") << 12u << 0xFFFFFFF0u << 87u;
        QTest::newRow("odd length") << 12u << 3u << 87u;
        // Two bytes cover only the "k"; the answered row's four also cover the zero after it.
        QTest::newRow("no terminator in its length") << 12u << 2u << 87u;
    }
    void malformedRequests()
    {
        QFETCH(quint32, queryId);
        QFETCH(quint32, byteLength);
        QFETCH(quint32, status);
        platform::LocalPolicyService service;
        service.setSetting(QStringLiteral("k"), QStringLiteral("v"));
        // The zero fill also terminates the text. The query id sits at offset 0, the byte length
        // at 8 and the text at 12; the reply carries its status at 4.
        QByteArray request(platform::LocalPolicyService::kMessageSize, '\0');
        qToLittleEndian<quint32>(queryId, request.data());
        qToLittleEndian<quint32>(byteLength, request.data() + 8);
        qToLittleEndian<char16_t>(u'k', request.data() + 12);
        const QByteArray reply = service.replyTo(request);
        QCOMPARE(reply.size(), request.size());
        QCOMPARE(qFromLittleEndian<quint32>(reply.constData() + 4), status);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestDesktopEntry entries;
    TestPolicyServiceReplies replies;
    // The bitwise | runs both classes even when the first fails, where || would skip the second;
    // the exit code is nonzero if either fails.
    return QTest::qExec(&entries, argc, argv) | QTest::qExec(&replies, argc, argv);
}

#include "tst_desktopentry.moc"
