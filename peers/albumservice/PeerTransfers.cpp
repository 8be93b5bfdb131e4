#include "PeerTransfers.h"

#include "AlbumStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <fcntl.h>
#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kKeyHeader = "X-Peer-Key";

void replyJson(httplib::Response &response, int status, const QJsonObject &body)
{
    response.status = status;
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(),
                         "application/json");
}

} // namespace

PeerTransfers::PeerTransfers(AlbumStore &store)
    : m_store(store)
{
}

bool PeerTransfers::writeKey(const QString &path)
{
    unsigned char random[32];
    if (RAND_bytes(random, sizeof random) != 1)
        return false;
    m_key = QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex();
    const QByteArray native = QFile::encodeName(path);
    // A key file left by an earlier run is replaced, never reused or widened.
    unlink(native.constData());
    const int fd = open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = fchmod(fd, 0600) == 0
        && write(fd, m_key.constData(), size_t(m_key.size())) == m_key.size();
    return close(fd) == 0 && written;
}

bool PeerTransfers::keyMatches(const httplib::Request &request) const
{
    const std::string given = request.get_header_value(kKeyHeader);
    return !m_key.isEmpty() && given.size() == size_t(m_key.size())
        && CRYPTO_memcmp(given.data(), m_key.constData(), given.size()) == 0;
}

void PeerTransfers::answer(const httplib::Request &request, httplib::Response &response)
{
    const QString user = QString::fromStdString(request.get_param_value("user"));
    if (!keyMatches(request) || user.isEmpty()) {
        replyJson(response, 403, { { QStringLiteral("error"), QStringLiteral("not a peer") } });
        return;
    }
    const QString path = QString::fromStdString(request.path);
    const QString files = QStringLiteral("/_peer/files");
    if (request.method == "POST" && path == files) {
        upload(user, request, response);
        return;
    }
    bool isNumber = false;
    const qint64 file = path.mid(files.size() + 1).toLongLong(&isNumber);
    if (request.method == "GET" && path.startsWith(files + QLatin1Char('/')) && isNumber)
        download(user, file, response);
    else
        replyJson(response, 404, { { QStringLiteral("error"), QStringLiteral("no such path") } });
}

void PeerTransfers::upload(const QString &user, const httplib::Request &request,
                           httplib::Response &response)
{
    const QString name = QString::fromStdString(request.get_param_value("name"));
    const QByteArray bytes = QByteArray::fromStdString(request.body);
    if (name.isEmpty() || bytes.isEmpty()) {
        replyJson(response, 400,
                  { { QStringLiteral("error"), QStringLiteral("no name or bytes") } });
        return;
    }
    const QString sha1
        = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    std::lock_guard<std::mutex> lock(m_uploadMutex);
    const bool filterAll = request.get_param_value("duplicates") == "All";
    const qint64 existing = filterAll ? m_store.idForSha1(user, sha1) : 0;
    const qint64 file = existing > 0 ? existing : m_store.addFile(user, name, bytes, QString());
    if (file <= 0) {
        replyJson(response, 500, { { QStringLiteral("error"), QStringLiteral("not stored") } });
        return;
    }
    replyJson(response, 200,
              { { QStringLiteral("fileId"), file }, { QStringLiteral("stored"), existing <= 0 } });
}

void PeerTransfers::download(const QString &user, qint64 file, httplib::Response &response)
{
    if (!m_store.ownsFile(user, file)) {
        replyJson(response, 404, { { QStringLiteral("error"), QStringLiteral("no such file") } });
        return;
    }
    response.status = 200;
    response.set_header("X-File-Name",
                        QUrl::toPercentEncoding(m_store.fileName(user, file)).toStdString());
    response.set_content(m_store.blob(file).toStdString(), "application/octet-stream");
}
