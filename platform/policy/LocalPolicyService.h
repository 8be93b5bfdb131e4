#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace platform {

// A stand-in for the suite's policy service on the local socket of a port: it answers query 12
// (a setting by name) from its table with the setting's text, and refuses everything else with
// an error status. Connections of other users are closed unanswered. Lives on one thread.
class LocalPolicyService : public QObject
{
    Q_OBJECT

public:
    explicit LocalPolicyService(QObject *parent = nullptr);
    ~LocalPolicyService() override;

    bool listen(const QString &portName);
    void setSetting(const QString &name, const QString &text);

    // The message size the port speaks, and the reply for one request of that size.
    static constexpr int kMessageSize = 296;
    QByteArray replyTo(const QByteArray &request) const;

private slots:
    void onNewConnection();

private:
    void onRequestData(QLocalSocket *socket);

    QLocalServer *m_server;
    QHash<QString, QString> m_settings;
};

} // namespace platform
