/*
 * Keeps one local socket to the cloud client, sends calls over it and routes answers and notices
 * back. The socket, its timer and all reading belong to the link's thread, while calls may be
 * written from the caller's thread through a duplicated descriptor. Two locks guard the shared
 * state: one the write descriptor and its queue, the other the calls waiting for an answer. A call
 * is entered as pending before it is written, and leaves that table once, by answer, cancel or
 * loss of the link.
 */
#include "peers/sorrelipc/SorrelIpcLink.h"

#include "cloud/ipc/SorrelWire.h"
#include "foundation/core/LogFacade.h"
#include "foundation/launch/LaunchVerify.h"
#include "peers/sorrelipc/SorrelIpcEvents.h"
#include "platform/sorrel/SorrelSocket.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using ovra::sorrel::FrameKind;
using ovra::sorrel::SorrelFrame;

constexpr int kRetryMs = 500;
// connectNow blocks the link's thread for up to this long.
constexpr int kConnectWaitMs = 1000;

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

QMap<QString, QString> qtMap(const std::map<std::string, std::string> &values)
{
    QMap<QString, QString> map;
    for (const auto &[key, value] : values)
        map.insert(QString::fromStdString(key), QString::fromStdString(value));
    return map;
}

template<typename Record> bool decodeRecord(const SorrelFrame &frame, Record &record)
{
    QString error;
    if (SorrelWire::decode(frame.record, record, &error))
        return true;
    logWriteFmt(2, "", 0, "SorrelIpcLink::decodeRecord", "sorrelipc",
                "bad record[method:%s][error:%s]", frame.method.c_str(), qUtf8Printable(error),
                kLogEnd);
    return false;
}
} // namespace

SorrelIpcLink::SorrelIpcLink(const QString &socketPath, const QString &clientPath,
                             SorrelIpcEvents &events)
    : m_socketPath(socketPath)
    , m_clientPath(clientPath)
    , m_events(events)
{
}

// Calls still waiting are answered as failed, so their receivers are not left without a reply.
SorrelIpcLink::~SorrelIpcLink()
{
    closeWriter();
    failAllPending();
}

// Must run on the link's thread, as the socket and timer made here belong to the thread that makes
// them. The timer tries again every 500 ms until a connection stands.
void SorrelIpcLink::start()
{
    m_socket = new QLocalSocket(this);
    m_retry = new QTimer(this);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, [this] { connectNow(); });
    connect(m_socket, &QLocalSocket::readyRead, this, &SorrelIpcLink::onReadyRead);
    connect(m_socket, &QLocalSocket::disconnected, this, &SorrelIpcLink::onDisconnected);
    m_retry->start();
    connectNow();
}

QString SorrelIpcLink::callWithRecord(const QString &method, const QString &recordType,
                                      std::string record, QObject *receiver, const QString &slot)
{
    SorrelFrame frame;
    frame.__set_method(utf8(method));
    frame.__set_recordType(utf8(recordType));
    // The record is moved in rather than copied by its setter, so its presence flag has to be set
    // by hand.
    frame.record = std::move(record);
    frame.__isset.record = true;
    return startCall(std::move(frame), receiver, slot, false);
}

QString SorrelIpcLink::callWithTexts(const QString &method, const QStringList &texts,
                                     QObject *receiver, const QString &slot)
{
    SorrelFrame frame;
    frame.__set_method(utf8(method));
    std::vector<std::string> args;
    for (const QString &text : texts)
        args.push_back(utf8(text));
    frame.__set_textArgs(args);
    return startCall(std::move(frame), receiver, slot, true);
}

// Pending is filled before the write, because the answer may arrive on the link's thread before
// this method returns. Without a receiver or slot the call is still sent, but its answer finds no
// entry and is dropped. An empty id means the frame could not be encoded.
QString SorrelIpcLink::startCall(SorrelFrame frame, QObject *receiver, const QString &slot,
                                 bool textCall)
{
    const QString callId = QStringLiteral("sorrel-%1").arg(m_nextCall++);
    frame.kind = FrameKind::CALL;
    frame.__set_callId(utf8(callId));
    const QByteArray bytes = SorrelWire::encodeFrame(frame);
    if (bytes.isEmpty())
        return QString();
    if (receiver && !slot.isEmpty()) {
        QMutexLocker locker(&m_pendingLock);
        m_pending.insert(callId, Pending { receiver, slot, textCall });
    }
    // Without a writer there is no connection yet; the link's thread then tries to connect and
    // send, or answers the call as failed.
    if (!writeNow(bytes))
        QMetaObject::invokeMethod(
            this, [this, callId, bytes] { send(callId, bytes); }, Qt::QueuedConnection);
    return callId;
}

// Only the entry is removed: the client is not told, and its later answer is ignored. False means
// the call was already answered, or had no receiver.
bool SorrelIpcLink::cancel(const QString &callId)
{
    QMutexLocker locker(&m_pendingLock);
    return m_pending.remove(callId) > 0;
}

void SorrelIpcLink::send(const QString &callId, const QByteArray &bytes)
{
    if (!connectNow()) {
        answer(callId, false, nullptr);
        return;
    }
    writeNow(bytes);
}

bool SorrelIpcLink::writeNow(const QByteArray &bytes)
{
    QMutexLocker locker(&m_writeLock);
    if (m_writeFd < 0)
        return false;
    // Bytes already queued mean that another thread is writing or the notifier will go on, so
    // these are just added behind them and frames keep their order. Only the caller that finds the
    // queue empty starts writing, after letting go of the lock that writeOutgoing takes itself.
    const bool wasIdle = m_outgoing.isEmpty();
    m_outgoing += bytes;
    if (!wasIdle)
        return true;
    locker.unlock();
    writeOutgoing();
    return true;
}

void SorrelIpcLink::writeOutgoing()
{
    QMutexLocker locker(&m_writeLock);
    while (m_writeFd >= 0 && !m_outgoing.isEmpty()) {
        // Never blocks the caller, and a closed peer gives an error instead of SIGPIPE. If 6 of 10
        // bytes are taken, those 6 are removed and the loop tries the other 4.
        const ssize_t written = ::send(m_writeFd, m_outgoing.constData(), size_t(m_outgoing.size()),
                                       MSG_DONTWAIT | MSG_NOSIGNAL);
        if (written > 0) {
            m_outgoing.remove(0, int(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The rest goes when the socket takes more; the link's thread watches for that.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Checked when it runs, as the link may have closed and removed the notifier
                    // since this was queued.
                    if (m_writable)
                        m_writable->setEnabled(true);
                },
                Qt::QueuedConnection);
            return;
        }
        // A broken link: the reading side sees it too and fails what is pending.
        m_outgoing.clear();
    }
    // An idle socket is nearly always writable, so an enabled notifier would fire without end. It
    // may be switched only on its own thread.
    if (m_writable && thread() == QThread::currentThread())
        m_writable->setEnabled(false);
}

void SorrelIpcLink::openWriter()
{
    // Called before the lock is taken here, as closeWriter takes it too.
    closeWriter();
    QMutexLocker locker(&m_writeLock);
    // A descriptor of its own lets other threads write without touching the socket object, which
    // belongs to the link's thread. Both refer to the same connection, but each must be closed.
    m_writeFd = ::dup(int(m_socket->socketDescriptor()));
    if (m_writeFd < 0)
        return;
    m_writable = new QSocketNotifier(m_writeFd, QSocketNotifier::Write, this);
    m_writable->setEnabled(false);
    connect(m_writable, &QSocketNotifier::activated, this, [this] { writeOutgoing(); });
}

void SorrelIpcLink::closeWriter()
{
    QMutexLocker locker(&m_writeLock);
    // The notifier goes before the descriptor it watches is closed. Unsent bytes are dropped too,
    // since the rest of a half-sent frame would garble the next connection.
    delete m_writable;
    m_writable = nullptr;
    if (m_writeFd >= 0)
        ::close(m_writeFd);
    m_writeFd = -1;
    m_outgoing.clear();
}

bool SorrelIpcLink::connectNow()
{
    if (m_socket->state() == QLocalSocket::ConnectedState)
        return true;
    // An attempt that is still under way is given up, so that connectToServer starts from an
    // unconnected socket.
    if (m_socket->state() != QLocalSocket::UnconnectedState)
        m_socket->abort();
    m_socket->connectToServer(m_socketPath);
    if (!m_socket->waitForConnected(kConnectWaitMs))
        return false;
    // Checked before onConnected opens the writer, so no call's bytes go to a peer that is another
    // program.
    if (!peerIsTheClient()) {
        dropLink("peer is not the cloud client");
        return false;
    }
    onConnected();
    return true;
}

bool SorrelIpcLink::peerIsTheClient()
{
    const qint64 peer = platform::sorrelsocket::sameUserPeerId(*m_socket);
    if (peer <= 0)
        return false;
    // Both paths are resolved through links before they are compared. canonicalFilePath is empty
    // for a missing file, so the test for an empty expected path keeps two missing files from
    // counting as equal.
    const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(peer)).canonicalFilePath();
    const QString expected = QFileInfo(m_clientPath).canonicalFilePath();
    return !expected.isEmpty() && program == expected && corvolite::verifyLaunchTarget(expected);
}

void SorrelIpcLink::onConnected()
{
    m_buffer.clear();
    m_retry->stop();
    openWriter();
}

void SorrelIpcLink::onReadyRead()
{
    if (!m_buffer.readFrom(*m_socket)) {
        dropLink("frame over the size limit");
        return;
    }
    for (const QByteArray &bytes : m_buffer.takeFrames()) {
        // Handling one frame can drop the link; the frames taken with it are then no longer
        // handled.
        if (m_socket->state() != QLocalSocket::ConnectedState)
            return;
        handleFrame(bytes);
    }
}

void SorrelIpcLink::onDisconnected()
{
    // With the writer closed first, new calls go through send and a fresh connection attempt,
    // while those pending now are failed.
    closeWriter();
    failAllPending();
    m_buffer.clear();
    m_retry->start();
}

// abort may already have run onDisconnected through the socket's signal. The direct call covers
// the case where it has not, and a second run ends in the same state.
void SorrelIpcLink::dropLink(const char *reason)
{
    logWriteFmt(2, "", 0, "SorrelIpcLink::dropLink", "sorrelipc", "link closed[reason:%s]", reason,
                kLogEnd);
    closeWriter();
    m_socket->abort();
    onDisconnected();
}

void SorrelIpcLink::handleFrame(const QByteArray &bytes)
{
    SorrelFrame frame;
    QString error;
    if (!SorrelWire::decode(bytes, frame, &error)) {
        dropLink(qUtf8Printable(QStringLiteral("bad frame: ") + error));
        return;
    }
    // Frames of other kinds are ignored, and handleNotice likewise passes over names it does not
    // know.
    if (frame.kind == FrameKind::ANSWER)
        handleAnswer(frame);
    else if (frame.kind == FrameKind::NOTICE)
        handleNotice(frame);
}

void SorrelIpcLink::handleAnswer(const SorrelFrame &frame)
{
    answer(QString::fromStdString(frame.callId), frame.ok, &frame);
}

void SorrelIpcLink::handleNotice(const SorrelFrame &frame)
{
    if (frame.method == "LoginStatusChange") {
        emit m_events.LoginStatusChange();
    } else if (frame.method == "notifyActionsMapDefault") {
        ovra::sorrel::NotifyActionsMapArg notice;
        if (decodeRecord(frame, notice))
            emit m_events.signal_notifyActionsMapDefault(qtMap(notice.actions));
    } else if (frame.method == "notifyFileThumbnail") {
        NotifyFileThumbnailArg notice;
        if (decodeRecord(frame, notice))
            emit m_events.signal_notifyFileThumbnail(notice);
    } else if (frame.method == "notifyPackageEvent") {
        NotifyPackageEventArg notice;
        if (decodeRecord(frame, notice))
            emit m_events.signal_notifyPackageEvent(notice);
    } else if (frame.method == "notifyFileStateChanged") {
        NotifyFileStateListArg notice;
        if (decodeRecord(frame, notice))
            emit m_events.signal_notifyFileStateChanged(notice);
    }
}

// Taking the entry out under the lock means that a call is answered at most once, even if a cancel
// or a lost link competes. The lock is released before the slot is invoked, since a receiver on
// this thread runs directly and may start or cancel another call.
void SorrelIpcLink::answer(const QString &callId, bool ok, const SorrelFrame *frame)
{
    Pending pending;
    {
        QMutexLocker locker(&m_pendingLock);
        auto found = m_pending.find(callId);
        if (found == m_pending.end())
            return;
        pending = found.value();
        m_pending.erase(found);
    }
    if (!pending.receiver)
        return;
    const QByteArray slot = pending.slot.toUtf8();
    // The kind of call decides the slot's third parameter: a text map for text calls, a
    // SorrelIpcResult for record calls. With no frame, or a record that cannot be decoded, the
    // slot gets false even if the client reported success.
    if (pending.textCall) {
        ovra::sorrel::RpcResponse response;
        const bool decoded = frame && decodeRecord(*frame, response);
        QMetaObject::invokeMethod(pending.receiver, slot.constData(), Qt::AutoConnection,
                                  Q_ARG(bool, ok &&decoded), Q_ARG(QString, callId),
                                  Q_ARG(KRpcResponse, qtMap(response.values)));
        return;
    }
    SorrelIpcResult result;
    const bool decoded = frame && decodeRecord(*frame, result);
    QMetaObject::invokeMethod(pending.receiver, slot.constData(), Qt::AutoConnection,
                              Q_ARG(bool, ok &&decoded), Q_ARG(QString, callId),
                              Q_ARG(SorrelIpcResult, result));
}

void SorrelIpcLink::failAllPending()
{
    QList<QString> callIds;
    {
        QMutexLocker locker(&m_pendingLock);
        // The ids are copied because answer takes the same lock and removes entries; one cancelled
        // in the meantime is simply not found.
        callIds = m_pending.keys();
    }
    for (const QString &callId : callIds)
        answer(callId, false, nullptr);
}
