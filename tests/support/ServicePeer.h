#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// A stand-in service program on 127.0.0.1, with the lines it printed: it says "listening
// <port>", answers each command line with "ok <command>" or "refused <command>" and ends at
// "quit". Every wait is bounded; the bound is for a busy machine, where a TLS round trip can take
// well past its usual milliseconds.
class ServicePeer
{
public:
    static constexpr int kWaitMs = 30000;

    ServicePeer(const QString &program, const QStringList &arguments)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine())
                lines << QString::fromUtf8(m_process.readLine()).trimmed();
        });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, arguments);
    }
    ~ServicePeer()
    {
        m_process.write("quit\n");
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    ServicePeer(const ServicePeer &) = delete;
    ServicePeer &operator=(const ServicePeer &) = delete;

    bool waitUntilListening()
    {
        return QTest::qWaitFor(
                   [this] {
                       return !port().isEmpty() || m_process.state() == QProcess::NotRunning;
                   },
                   kWaitMs)
            && !port().isEmpty();
    }
    QString port() const
    {
        const QStringList found = lines.filter(QRegularExpression("^listening \\d+$"));
        return found.isEmpty() ? QString() : found.first().section(' ', 1);
    }
    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:") + port(); }

    // Runs a command and waits for its answer.
    bool command(const QString &text)
    {
        const QRegularExpression answer("^(ok|refused) ");
        const int answers = lines.filter(answer).size();
        m_process.write(text.toUtf8() + '\n');
        return QTest::qWaitFor([&] { return lines.filter(answer).size() > answers; }, kWaitMs)
            && lines.filter(answer).last().startsWith("ok ");
    }
    // Writes a command line without waiting for its answer (for seeding in bulk).
    void send(const QString &text) { m_process.write(text.toUtf8() + '\n'); }
    // The services log a request once its answer is sent, so a client may see the answer first.
    int requestCount(const QString &request) const
    {
        return lines.filter(QStringLiteral("request ") + request).size();
    }

    QStringList lines;

private:
    QProcess m_process;
};
