#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

class AlbumStore;

// The path the cloud client moves picture bytes on ("/_peer/files"), beside the signed API: the
// client is a peer of the service, not a user session, so each request carries the peer key
// that the service made for this run and wrote to a file only its user can read. The user is
// named by the request; a wrong or missing key is answered 403 before anything is read.
//
//   POST /_peer/files?user=<u>&name=<n>[&duplicates=All]   body: the bytes
//        -> {"fileId": <id>, "stored": <bool>}; with "All" content the user already holds is
//           not stored again and keeps its id
//   GET  /_peer/files/<id>?user=<u>  -> the bytes, "X-File-Name" the picture's name
//        (percent-encoded)
class PeerTransfers
{
public:
    static constexpr const char *kPrefix = "/_peer/";

    explicit PeerTransfers(AlbumStore &store);

    // Makes a new key and writes it to path, mode 0600; false when it cannot be written.
    bool writeKey(const QString &path);
    void answer(const httplib::Request &request, httplib::Response &response);

private:
    bool keyMatches(const httplib::Request &request) const;
    void upload(const QString &user, const httplib::Request &request, httplib::Response &response);
    void download(const QString &user, qint64 file, httplib::Response &response);

    AlbumStore &m_store;
    QByteArray m_key;
    // One upload at a time, so two posts of the same content cannot both be stored.
    std::mutex m_uploadMutex;
};
