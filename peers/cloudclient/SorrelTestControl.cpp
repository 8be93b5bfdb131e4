/*
 * Turns one-line text commands from a local socket into calls on the client server or its transfer
 * engine. Each accepted connection gets its own read handler, which runs complete lines in the
 * order they arrive and answers each one. The engine is looked up on the server at each command
 * that needs it, so "delay" and "fail" do nothing while the server has none.
 */
#include "peers/cloudclient/SorrelTestControl.h"

#include "cloud/ipc/SorrelRecords.h"
#include "cloud/ipc/SorrelWire.h"
#include "peers/cloudclient/SorrelClientServer.h"
#include "peers/cloudclient/SorrelTransferEngine.h"
#include "platform/sorrel/SorrelSocket.h"

#include <QLocalSocket>

SorrelTestControl::SorrelTestControl(SorrelClientServer &server, QObject *parent)
    : QObject(parent)
    , m_server(server)
{
    connect(&m_control, &QLocalServer::newConnection, this, &SorrelTestControl::onNewConnection);
}

QString SorrelTestControl::socketPath()
{
    return platform::sorrelsocket::folder() + QStringLiteral("/control.sock");
}

bool SorrelTestControl::listen()
{
    // A socket file left by an earlier run would make listen fail, so it goes first. The access
    // option has to be set before listen to take effect.
    QLocalServer::removeServer(socketPath());
    m_control.setSocketOptions(QLocalServer::UserAccessOption);
    return m_control.listen(socketPath());
}

void SorrelTestControl::onNewConnection()
{
    while (QLocalSocket *socket = m_control.nextPendingConnection()) {
        // Connected before the peer check, so a socket aborted there is freed too.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (platform::sorrelsocket::sameUserPeerId(*socket) <= 0) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A line that has arrived only in part stays buffered until its newline comes.
            while (socket->canReadLine()) {
                runCommand(socket->readLine().trimmed());
                // Told once the command took effect, so a test can wait for it.
                socket->write("done\n");
            }
        });
    }
}

void SorrelTestControl::runCommand(const QByteArray &line)
{
    const QList<QByteArray> words = line.split(' ');
    if (words.value(0) == "login") {
        m_server.sendNotice("LoginStatusChange");
    } else if (words.value(0) == "actions" && words.size() == 3) {
        ovra::sorrel::NotifyActionsMapArg notice;
        notice.actions
            = { { "type", words.at(1).toStdString() }, { "from", words.at(2).toStdString() } };
        m_server.sendNotice("notifyActionsMapDefault", SorrelWire::encode(notice));
    } else if (words.value(0) == "mute" || words.value(0) == "unmute") {
        m_server.setAnswering(words.value(0) == "unmute");
    } else if (words.value(0) == "raw" && words.size() == 2) {
        m_server.sendRaw(QByteArray::fromHex(words.at(1)));
    } else if (words.value(0) == "delay" && words.size() == 2 && m_server.transfers()) {
        // Text that is no number counts as 0, and a negative number is raised to 0.
        m_server.transfers()->setDelay(qMax(0, words.at(1).toInt()));
    } else if (words.value(0) == "fail" && words.size() == 2 && m_server.transfers()) {
        m_server.transfers()->failNext(qMax(0, words.at(1).toInt()));
    }
}
