/*
 * Makes asynchronous network calls look synchronous: sendRequestSync starts a thread that runs
 * runCall and waits for it up to the limit. The caller and that thread share an HttpSyncCall, kept
 * alive by shared pointers on both sides. A call that outlasts the limit moves to m_left with its
 * thread, where a later leaveBehind or the destructor collects it.
 */
#include "cloud/http/HttpSyncClient.h"

#include "cloud/http/CommonHttpReq.h"
#include "cloud/http/ReplyEnvelope.h"
#include "cloud/http/RequestResultWrapper.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QThread>

// What the caller and a call's thread share: the outcome, and the loop to end when the call is
// to be given up.
struct HttpSyncCall
{
    std::mutex mutex;
    QEventLoop *loop = nullptr;
    // Remembers an abort that came before the thread had published its loop.
    bool abandoned = false;
    RequestResultWrapper outcome;

    void abort()
    {
        std::lock_guard<std::mutex> lock(mutex);
        abandoned = true;
        // Queued because the loop belongs to the call's thread; a quit posted before exec starts
        // is handled once it runs.
        if (loop)
            QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
    }
};

namespace {

// Sorts a finished reply into three outcomes: an error text, a parsed result, or neither when the
// body is not an envelope.
RequestResultWrapper readReply(QNetworkReply *reply, const HttpReqIf &request)
{
    RequestResultWrapper outcome;
    if (reply->error() != QNetworkReply::NoError) {
        outcome.error = reply->errorString();
        return outcome;
    }
    ReplyEnvelope envelope;
    if (!parseReplyEnvelope(QString::fromUtf8(reply->readAll()), &envelope))
        return outcome;
    if (envelope.result != QLatin1String("ok")) {
        outcome.error = envelope.msg;
        return outcome;
    }
    outcome.result = request.createResult(envelope.data);
    if (outcome.result)
        outcome.result->parseJson();
    return outcome;
}

// Runs on the call's own thread. Loop, client and reply are created here because Qt objects belong
// to the thread that makes them.
void runCall(const HttpReqIfPtr &request, const LoginState *login,
             const std::shared_ptr<HttpSyncCall> &call)
{
    QEventLoop loop;
    CommonHttpReq client(login);
    QNetworkReply *reply
        = request->method() == HttpReqIf::Get ? client.get(request) : client.post(request);
    // The outcome stays empty, so the caller gets an empty text and a null result.
    if (!reply)
        return;
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        RequestResultWrapper outcome = readReply(reply, *request);
        std::lock_guard<std::mutex> lock(call->mutex);
        call->outcome = outcome;
        loop.quit();
    });
    {
        // Publishing the loop and checking abandoned under one lock leaves no gap: an abort either
        // sees the loop or is seen here.
        std::lock_guard<std::mutex> lock(call->mutex);
        call->loop = &loop;
        if (call->abandoned)
            return;
    }
    loop.exec();
    // Clearing the pointer under the lock keeps a late abort from reaching a loop that is about to
    // be destroyed.
    std::lock_guard<std::mutex> lock(call->mutex);
    call->loop = nullptr;
    delete reply;
}

} // namespace

HttpSyncClient::HttpSyncClient(const LoginState *login, std::chrono::milliseconds limit)
    : m_login(login)
    , m_limit(limit)
{
}

// Calls still waiting inside sendRequestSync are not in m_left, so they must have returned before
// destruction begins.
HttpSyncClient::~HttpSyncClient()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // All calls are aborted before the first wait, so their threads wind down side by side.
    for (const auto &left : m_left)
        left.second->abort();
    for (const auto &left : m_left) {
        left.first->wait();
        delete left.first;
    }
}

QString HttpSyncClient::sendRequestSync(const HttpReqIfPtr &request, HttpResultIfPtr &result)
{
    if (!request || (request->method() != HttpReqIf::Get && request->method() != HttpReqIf::Post))
        return QString();
    auto call = std::make_shared<HttpSyncCall>();
    const LoginState *login = m_login;
    // The lambda holds copies and not this, as the thread may outlast this method; the LoginState
    // must outlive the client, whose destructor waits for such threads.
    QThread *thread = QThread::create([request, login, call] { runCall(request, login, call); });
    thread->setObjectName(QStringLiteral("HttpSyncCall"));
    thread->start();
    if (!thread->wait(QDeadlineTimer(m_limit))) {
        leaveBehind(thread, call);
        return QString();
    }
    // The thread has ended, so the outcome can be read below without the call's mutex.
    delete thread;
    if (!call->outcome.error.isEmpty())
        return call->outcome.error;
    result = call->outcome.result;
    return QString();
}

// Takes over a thread that passed the limit, first clearing out those finished since, so the list
// does not grow with every late call.
void HttpSyncClient::leaveBehind(QThread *thread, const std::shared_ptr<HttpSyncCall> &call)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_left.remove_if([](const std::pair<QThread *, std::shared_ptr<HttpSyncCall>> &left) {
        if (!left.first->isFinished())
            return false;
        // isFinished can turn true shortly before the thread has fully ended, hence the wait
        // before the delete.
        left.first->wait();
        delete left.first;
        return true;
    });
    m_left.emplace_back(thread, call);
}
