/*
 * Runs an HTTPS server on the loopback address and sends each GET or POST through one handler,
 * which picks who answers it. Thumbnail and peer paths go to their own answerers without a session
 * check, while the rest must first resolve to a signed-in user and then lose the API prefix before
 * AlbumCalls sees them. A scripted fault can step in just before any of these answerers and slow
 * down or replace the reply. The user found by the handler travels to the log line in a
 * thread-local variable. Call bind() before serve(), since bind() creates the server and its
 * routes.
 */
#include "AlbumService.h"

#include "AccountStore.h"
#include "RequestSignature.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstring>
#include <httplib.h>
#include <thread>

namespace {

const std::string kApiBase = "/cloud-album/api/v1";
constexpr size_t kMaxBodyBytes = 8 * 1024 * 1024;
constexpr size_t kKeepAliveRequests = 1000;
constexpr int kLoggedBodyBytes = 64 * 1024;

// The user the current request was signed by; each request runs on one worker thread from its
// handler to the log line.
thread_local QString t_requestUser;

void replyEnvelope(httplib::Response &response, int status, const QString &result,
                   const QString &msg)
{
    // The data field is an explicit JSON null, so a refusal reads {"data":null,"msg":"not signed
    // in","result":"UNAUTHORIZED"}; QJsonObject writes its keys in sorted order.
    response.status = status;
    const QJsonObject envelope { { QStringLiteral("result"), result },
                                 { QStringLiteral("msg"), msg },
                                 { QStringLiteral("data"), QJsonValue() } };
    response.set_content(QJsonDocument(envelope).toJson(QJsonDocument::Compact).toStdString(),
                         "application/json");
}

// Names are compared without regard to case because HTTP header names are case-insensitive, so
// "x-peer-key" is masked as well.
QString loggedHeaderValue(const std::string &name, const std::string &value)
{
    // The signature's token is the session's secret: only the scheme is reported.
    if (QString::fromStdString(name).compare(QLatin1String("Authorization"), Qt::CaseInsensitive)
        == 0)
        return QString::fromStdString(value.substr(0, value.find(' ')));
    // The peer key is the cloud client's secret: never reported.
    if (QString::fromStdString(name).compare(QLatin1String("X-Peer-Key"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("*");
    return QString::fromStdString(value);
}

} // namespace

AlbumService::AlbumService(AccountStore &accounts, AlbumStore &store, LineSink say)
    : m_accounts(accounts)
    , m_say(std::move(say))
    , m_calls(store)
    , m_peer(store)
{
}

// Defined here because the header only forward-declares SSLServer, and unique_ptr needs the
// complete type to destroy it.
AlbumService::~AlbumService() = default;

int AlbumService::bind(const QString &certFile, const QString &keyFile, int port)
{
    m_server = std::make_unique<httplib::SSLServer>(certFile.toLocal8Bit().constData(),
                                                    keyFile.toLocal8Bit().constData());
    // The server is invalid when the certificate or key could not be loaded, and binding is then
    // not tried.
    if (!m_server->is_valid())
        return -1;
    m_server->set_keep_alive_max_count(kKeepAliveRequests);
    m_server->set_payload_max_length(kMaxBodyBytes);
    addRoutes();
    // bind_to_port only tells success, so the port is put back in by hand; bind_to_any_port
    // returns the chosen port or -1 itself.
    if (port > 0)
        return m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    return m_server->bind_to_any_port("127.0.0.1");
}

void AlbumService::serve()
{
    m_server->listen_after_bind();
}

void AlbumService::stop()
{
    // Faults are released before the server stops: a worker still held in waitWhileHanging() would
    // keep serve() from returning, as the server joins its workers on the way out.
    m_faults.release();
    if (m_server)
        m_server->stop();
}

bool AlbumService::writePeerKey(const QString &path)
{
    return m_peer.writeKey(path);
}

bool AlbumService::runCommand(const QString &line)
{
    // The faults get the line first, and AlbumCalls sees it only when they do not take it.
    return m_faults.setFromCommand(line) || m_calls.runCommand(line, m_say);
}

void AlbumService::addRoutes()
{
    // Checked in the handlers, not before routing: a POST's body is read only on the way to its
    // handler, and a body left unread would be taken for the next request of the connection.
    const auto answer = [this](const httplib::Request &request, httplib::Response &response) {
        this->answer(request, response);
    };
    m_server->Get(".*", answer);
    m_server->Post(".*", answer);
    m_server->set_logger(
        [this](const httplib::Request &request, const httplib::Response &response) {
            logRequest(request, response);
        });
}

void AlbumService::answer(const httplib::Request &request, httplib::Response &response)
{
    const std::string blobPrefix = "/_blob/thumb/";
    // Worker threads are reused, and the thumbnail and peer branches set no user; without this
    // their log lines would carry the user of an earlier request.
    t_requestUser.clear();
    if (request.method == "GET" && request.path.compare(0, blobPrefix.size(), blobPrefix) == 0) {
        if (!applyFault(request, response))
            m_calls.answerBlob(request, response);
        return;
    }
    if (request.path.compare(0, std::strlen(PeerTransfers::kPrefix), PeerTransfers::kPrefix) == 0) {
        if (!applyFault(request, response))
            m_peer.answer(request, response);
        return;
    }
    t_requestUser = signedRequestUser(m_accounts, request);
    if (t_requestUser.isEmpty()) {
        replyEnvelope(response, 401, QStringLiteral("UNAUTHORIZED"),
                      QStringLiteral("not signed in"));
        return;
    }
    // Faults on signed calls come after the signature check, so an unsigned request gets its 401
    // even on a path with a scripted fault.
    if (applyFault(request, response))
        return;
    const QString path = QString::fromStdString(request.path);
    const QString base = QString::fromStdString(kApiBase);
    // The call name keeps its leading slash: "/cloud-album/api/v1/x" is passed on as "/x".
    if (!path.startsWith(base)
        || !m_calls.answer(t_requestUser, path.mid(base.size()), request, response))
        replyEnvelope(response, 404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such call"));
}

// Returns true when the response is already complete and the caller must not run the real call. A
// delay returns false, so the normal answer follows after the sleep.
bool AlbumService::applyFault(const httplib::Request &request, httplib::Response &response)
{
    const RequestFaults::Fault fault = m_faults.faultFor(QString::fromStdString(request.path));
    switch (fault.kind) {
    case RequestFaults::Kind::None:
        return false;
    case RequestFaults::Kind::Delay:
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.value));
        return false;
    case RequestFaults::Kind::Hang:
        m_faults.waitWhileHanging();
        response.status = 503;
        return true;
    case RequestFaults::Kind::Status:
        replyEnvelope(response, fault.value, QStringLiteral("SCRIPTED"),
                      QStringLiteral("scripted status"));
        return true;
    case RequestFaults::Kind::Body:
        response.status = 200;
        response.set_content(fault.body.toStdString(), "application/json");
        return true;
    case RequestFaults::Kind::Cut: {
        const std::string half = "{\"result\":\"ok\",\"data\":";
        // Announces twice the bytes it sends: half is 22 bytes, so the length is given as 44. The
        // first call writes 22, the next one has offset 22 and returns false, which ends the
        // connection in the middle of the body.
        response.set_content_provider(half.size() * 2, "application/json",
                                      [half](size_t offset, size_t, httplib::DataSink &sink) {
                                          if (offset > 0)
                                              return false;
                                          sink.write(half.data(), half.size());
                                          return true;
                                      });
        return true;
    }
    }
    return false;
}

void AlbumService::logRequest(const httplib::Request &request, const httplib::Response &response)
{
    QJsonObject headers;
    // A header sent more than once keeps only its last value, as inserting an existing key
    // overwrites it.
    for (const auto &header : request.headers)
        headers.insert(QString::fromStdString(header.first),
                       loggedHeaderValue(header.first, header.second));
    // The body is cut but bodySize is not: a body of 100000 bytes is logged as its first 65536
    // with bodySize 100000.
    const QJsonObject entry {
        { QStringLiteral("method"), QString::fromStdString(request.method) },
        { QStringLiteral("target"), QString::fromStdString(request.target) },
        { QStringLiteral("headers"), headers },
        { QStringLiteral("body"),
          QString::fromUtf8(QByteArray::fromStdString(request.body).left(kLoggedBodyBytes)) },
        { QStringLiteral("bodySize"), qint64(request.body.size()) },
        { QStringLiteral("user"), t_requestUser },
        { QStringLiteral("status"), response.status },
    };
    m_say(QStringLiteral("request ")
          + QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact)));
}
