#pragma once

#include <QLocalServer>
#include <QObject>

class SorrelClientServer;

// Only with --test-control: a second socket beside the client's, on which a test of the same
// user makes the client send notices ("login", "actions <type> <from>") or raw bytes
// ("raw <hex>") to every connected program, stop and resume answering ("mute", "unmute"), let
// each transferred file wait ("delay <ms>") or fail the next files ("fail <n>"), one command a
// line, each answered "done".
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
