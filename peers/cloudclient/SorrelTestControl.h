#pragma once

#include <QLocalServer>
#include <QObject>

class SorrelClientServer;

// Only with --test-control: a second socket beside the client's, on which a test of the same
// user makes the client send notices ("login", "actions <type> <from>") or raw bytes
// ("raw <hex>") to every connected program, or stop and resume answering ("mute", "unmute"),
// one command a line.
class SorrelTestControl : public QObject
{
    Q_OBJECT

public:
    SorrelTestControl(SorrelClientServer &server, QObject *parent = nullptr);

    static QString socketPath();
    bool listen();

private:
    void onNewConnection();
    void runCommand(const QByteArray &line);

    SorrelClientServer &m_server;
    QLocalServer m_control;
};
