#include "peers/cloudclient/SorrelClientServer.h"

#include "cloud/ipc/SorrelWire.h"
#include "peers/cloudclient/SorrelTransferEngine.h"
#include "platform/sorrel/SorrelSocket.h"

#include <QFile>
#include <QLocalSocket>
#include <QPointer>

namespace {
using ovra::sorrel::FrameKind;
using ovra::sorrel::SorrelFrame;

// What the stand-in offers, as its method list spells it: the name, then its argument list.
const std::vector<std::string> kMethods = {
    "getMethodList()",
    "getSorrelVersion()",
    "openCloudSpacePage(map<string,string> argMap)",
    "notifyShowTransDetail(NotifyShowtTransDeatilArg arg)",
    "getStorageInfo(string userId)",
};
const char *const kVersion = "1.1.0";

SorrelIpcResult resultWithState(int state)
{
    SorrelIpcResult result;
    result.state = state;
    return result;
}
} // namespace

SorrelClientServer::SorrelClientServer(const QString &logPath, QObject *parent)
    : QObject(parent)
    , m_log(logPath)
{
    m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    connect(&m_server, &QLocalServer::newConnection, this, &SorrelClientServer::onNewConnection);
}

bool SorrelClientServer::listen(const QString &socketPath)
{
    // The folder is the user's alone, and the lock held by the caller means no other client
    // listens here: a socket file left there belongs to a client that ended.
    QLocalServer::removeServer(socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(socketPath);
}

void SorrelClientServer::onNewConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        if (platform::sorrelsocket::sameUserPeerId(*socket) <= 0) {
            writeLog(QStringLiteral("refused a peer of another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_buffers.insert(socket, SorrelFrameBuffer());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
        writeLog(QStringLiteral("connected"));
        sendNotice("LoginStatusChange");
    }
}

void SorrelClientServer::onReadyRead(QLocalSocket *socket)
{
    auto buffer = m_buffers.find(socket);
    if (buffer == m_buffers.end())
        return;
    if (!buffer->readFrom(*socket)) {
        cutOff(socket, "frame over the size limit");
        return;
    }
    for (const QByteArray &bytes : buffer->takeFrames()) {
        SorrelFrame frame;
        QString error;
        if (!SorrelWire::decode(bytes, frame, &error) || frame.kind != FrameKind::CALL) {
            cutOff(socket, "bad frame");
            return;
        }
        handleCall(socket, frame);
    }
}

void SorrelClientServer::handleCall(QLocalSocket *socket, const SorrelFrame &call)
{
    if (!m_answering) {
        writeLog(QStringLiteral("held %1").arg(QString::fromStdString(call.method)));
        return;
    }
    if (handOverTransfer(socket, call))
        return;
    bool ok = true;
    const std::string record = call.__isset.textArgs && call.recordType.empty()
        ? SorrelWire::encodeString(serveTextCall(call))
        : SorrelWire::encodeString(serveRecordCall(call, &ok));
    writeAnswer(socket, call.callId, call.method, ok, record);
}

bool SorrelClientServer::handOverTransfer(QLocalSocket *socket, const SorrelFrame &call)
{
    SorrelIpcArg arg;
    if (!m_transfers || call.method != "sorrelIpcCall" || call.recordType != "SorrelIpcArg"
        || !SorrelWire::decode(call.record, arg) || !SorrelTransferEngine::serves(arg.method))
        return false;
    logCall(arg);
    QPointer<QLocalSocket> guarded(socket);
    const std::string callId = call.callId;
    const std::string method = call.method;
    m_transfers->serve(
        arg, [this, guarded, callId, method](bool ok, const SorrelIpcResult &result) {
            if (guarded)
                writeAnswer(guarded, callId, method, ok, SorrelWire::encodeString(result));
        });
    return true;
}

void SorrelClientServer::writeAnswer(QLocalSocket *socket, const std::string &callId,
                                     const std::string &method, bool ok, const std::string &record)
{
    SorrelFrame answer;
    answer.kind = FrameKind::ANSWER;
    answer.__set_callId(callId);
    answer.__set_method(method);
    answer.__set_record(record);
    answer.__set_ok(ok);
    socket->write(SorrelWire::encodeFrame(answer));
    socket->flush();
}

SorrelIpcResult SorrelClientServer::serveRecordCall(const SorrelFrame &call, bool *ok)
{
    const std::string &record = call.record;
    if (call.method == "sorrelIpcCall" && call.recordType == "SorrelIpcArg") {
        SorrelIpcArg arg;
        if (SorrelWire::decode(record, arg))
            return serveIpcCall(arg);
    } else if (call.method == "notifyShowTransDetail"
               && call.recordType == "NotifyShowtTransDeatilArg") {
        NotifyShowtTransDeatilArg arg;
        if (SorrelWire::decode(record, arg)) {
            writeLog(QStringLiteral("notifyShowTransDetail callFrom=%1")
                         .arg(QString::fromStdString(arg.callFrom)));
            return resultWithState(0);
        }
    }
    writeLog(QStringLiteral("refused %1").arg(QString::fromStdString(call.method)));
    *ok = false;
    return resultWithState(-1);
}

void SorrelClientServer::logCall(const SorrelIpcArg &arg)
{
    // The argument names only: their values may be large or the user's own.
    QString line = QString::fromStdString(arg.method);
    for (const auto &entry : arg.argMap)
        line += QLatin1Char(' ') + QString::fromStdString(entry.first);
    writeLog(line);
}

SorrelIpcResult SorrelClientServer::serveIpcCall(const SorrelIpcArg &arg)
{
    logCall(arg);
    SorrelIpcResult result = resultWithState(0);
    if (arg.method == "getMethodList")
        result.resultList = kMethods;
    else if (arg.method == "getSorrelVersion")
        result.resultMap["sorrelVersion"] = kVersion;
    else if (arg.method != "openCloudSpacePage")
        result.state = -1;
    return result;
}

ovra::sorrel::RpcResponse SorrelClientServer::serveTextCall(const SorrelFrame &call)
{
    writeLog(QString::fromStdString(call.method));
    ovra::sorrel::RpcResponse response;
    if (call.method == "getStorageInfo" && call.textArgs.size() == 1) {
        response.values = { { "ResultCode", "0" }, { "usedSize", "0" }, { "totalSize", "0" } };
    } else {
        response.values = { { "ResultCode", "-1" } };
    }
    return response;
}

void SorrelClientServer::setAnswering(bool answering)
{
    m_answering = answering;
    writeLog(answering ? QStringLiteral("answering") : QStringLiteral("holding calls"));
}

void SorrelClientServer::sendNotice(const std::string &notice, const QByteArray &record)
{
    SorrelFrame frame;
    frame.kind = FrameKind::NOTICE;
    frame.__set_method(notice);
    frame.__set_record(record.toStdString());
    sendRaw(SorrelWire::encodeFrame(frame));
}

void SorrelClientServer::sendRaw(const QByteArray &bytes)
{
    for (auto it = m_buffers.keyBegin(); it != m_buffers.keyEnd(); ++it)
        (*it)->write(bytes);
}

void SorrelClientServer::cutOff(QLocalSocket *socket, const char *reason)
{
    writeLog(QStringLiteral("closed a link: %1").arg(QString::fromLatin1(reason)));
    m_buffers.remove(socket);
    socket->abort();
    socket->deleteLater();
}

void SorrelClientServer::writeLog(const QString &line)
{
    m_log.write(line.toUtf8() + '\n');
}
