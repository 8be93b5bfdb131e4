#pragma once

#include "AlbumCalls.h"
#include "PeerTransfers.h"
#include "RequestFaults.h"

#include <QString>
#include <functional>
#include <memory>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
} // namespace httplib

class AccountStore;
class AlbumStore;

// The cloud album service, standing in on 127.0.0.1 over HTTPS: every call under
// "/cloud-album/api/v1" must be signed with a live session of the account service (whose
// accounts file it reads), else it is answered 401. Each request is reported as one line
// "request <json>" (method, raw target, headers with the signature's secret left out, body, user
// and status). Bodies over 8 MiB are refused with 413. Faults scripted per path come before the
// call's own answer. The calls are AlbumCalls over the store; the thumbnail addresses they hand
// out ("/_blob/thumb/<id>") carry their own signature instead of the session's, and the cloud
// client's transfers ("/_peer/...") the peer key (PeerTransfers.h).
class AlbumService
{
public:
    using LineSink = std::function<void(const QString &line)>;

    AlbumService(AccountStore &accounts, AlbumStore &store, LineSink say);
    ~AlbumService();
    AlbumService(const AlbumService &) = delete;
    AlbumService &operator=(const AlbumService &) = delete;

    // The port it listens on (port 0: any free one), or -1 when the certificate, the key or the
    // port cannot be used.
    int bind(const QString &certFile, const QString &keyFile, int port);
    // Serves until stop(); call after bind.
    void serve();
    void stop();

    // A command line of the stand-in (faults, seeding, scripted answers); false when it is not
    // understood.
    bool runCommand(const QString &line);
    // The cloud client's key for the peer path, written to path (mode 0600).
    bool writePeerKey(const QString &path);

private:
    void addRoutes();
    void answer(const httplib::Request &request, httplib::Response &response);
    bool applyFault(const httplib::Request &request, httplib::Response &response);
    void logRequest(const httplib::Request &request, const httplib::Response &response);

    AccountStore &m_accounts;
    LineSink m_say;
    RequestFaults m_faults;
    AlbumCalls m_calls;
    PeerTransfers m_peer;
    std::unique_ptr<httplib::SSLServer> m_server;
};
