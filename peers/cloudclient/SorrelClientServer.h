#pragma once

#include "cloud/ipc/SorrelFrameBuffer.h"
#include "cloud/ipc/SorrelRecords.h"

#include <QFile>
#include <QHash>
#include <QLocalServer>
#include <QObject>

class QLocalSocket;
class SorrelTransferEngine;

// The stand-in cloud client's side of the socket: it answers the calls the program makes,
// tells every new connection the login status, and writes each call it serves to its log so
// that tests and users can see what reached it. Only peers of the same user are served; a peer
// whose frame is too large or not a frame is cut off.
class SorrelClientServer : public QObject
{
    Q_OBJECT

public:
    explicit SorrelClientServer(const QString &logPath, QObject *parent = nullptr);

    bool listen(const QString &socketPath);
    // To every connected program.
    void sendNotice(const std::string &notice, const QByteArray &record = QByteArray());
    void sendRaw(const QByteArray &bytes);
    // A client that does not answer leaves the program's calls pending (for tests).
    void setAnswering(bool answering);
    // Who serves the transfer calls; without one they are refused.
    void setTransfers(SorrelTransferEngine *transfers) { m_transfers = transfers; }
    SorrelTransferEngine *transfers() const { return m_transfers; }

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void handleCall(QLocalSocket *socket, const ovra::sorrel::SorrelFrame &call);
    bool handOverTransfer(QLocalSocket *socket, const ovra::sorrel::SorrelFrame &call);
    void writeAnswer(QLocalSocket *socket, const std::string &callId, const std::string &method,
                     bool ok, const std::string &record);
    void logCall(const SorrelIpcArg &arg);
    SorrelIpcResult serveRecordCall(const ovra::sorrel::SorrelFrame &call, bool *ok);
    SorrelIpcResult serveIpcCall(const SorrelIpcArg &arg);
    ovra::sorrel::RpcResponse serveTextCall(const ovra::sorrel::SorrelFrame &call);
    void writeLog(const QString &line);
    void cutOff(QLocalSocket *socket, const char *reason);

    QFile m_log;
    QLocalServer m_server;
    QHash<QLocalSocket *, SorrelFrameBuffer> m_buffers;
    bool m_answering = true;
    SorrelTransferEngine *m_transfers = nullptr;
};
