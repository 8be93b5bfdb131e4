/*
 * Fetches thumbnails in two steps: a lookup turns up to 30 file ids into addresses, then each
 * address is downloaded by a request of its own. Ids pass from pending to addresses and end in a
 * success or error signal. The wanted map records which ids are still asked for, and a reply for
 * an id missing from it is dropped. Passes of doPendding, posted by addFiles and by finished
 * replies, send the requests on the worker thread, while the mutex guards the containers against
 * callers on other threads.
 */
#include "cloud/queues/HttpGetThumbnailQueue.h"

#include "cloud/http/CommonHttpReq.h"
#include "cloud/http/File_GetThumbnail.h"
#include "cloud/http/File_GetThumbnail_Result.h"
#include "cloud/http/GetThumbnail_Vaultix.h"
#include "cloud/http/GetThumbnail_Vaultix_Result.h"
#include "cloud/http/ReplyOutcome.h"
#include "foundation/network/ServiceUrls.h"

#include <QMutex>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <deque>
#include <map>

namespace {
constexpr int kIdsPerLookup = 30;
constexpr qint64 kMaxEdge = 221;
constexpr unsigned long kStopWaitMs = 2000;
const QString kLookupKind = QStringLiteral("thunmbUrls");
const QString kDownloadKind = QStringLiteral("thunmbData");
const QString kDownloadError = QStringLiteral("thumbData error");
const QString kLookupError = QStringLiteral("get url error");

// The service hands out addresses on its own host; one elsewhere, or not over TLS, would send
// the user's signature to a stranger.
bool isServiceAddress(const QString &address)
{
    // Strict mode rejects a malformed address instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    const QUrl service(cloudAlbumApiBase());
    // Without the test for an empty service host, an address with no host would match a service
    // base with none. A missing port counts as 443, so an address without a port matches a base
    // that names 443, while one with port 8443 does not.
    return url.isValid() && url.scheme() == QLatin1String("https") && !service.host().isEmpty()
        && url.host().compare(service.host(), Qt::CaseInsensitive) == 0
        && url.port(443) == service.port(443);
}

template<typename List> void eraseId(List &list, qint64 id)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [id](const auto &entry) { return entry.first == id; }),
               list.end());
}
} // namespace

struct HttpGetThumbnailQueue::Private
{
    QMutex mutex;
    std::deque<qint64> pending;
    // Mirrors pending so that duplicates are found without a scan; the two must change together.
    // addressIds does the same for addresses.
    QSet<qint64> pendingIds;
    std::deque<std::pair<qint64, QString>> addresses;
    QSet<qint64> addressIds;
    // file id -> modification time it was asked with last
    std::map<qint64, qint64> wanted;
    QThread worker;
    CommonHttpReq *client = nullptr;
    // Lookups and downloads under way, counted together against limit.
    int running = 0;
    int limit = 1;
    std::chrono::milliseconds transferTimeout;
    // Set and read on the worker thread only.
    bool stopping = false;

    // An id that is no longer wanted gets modification time 0.
    CloudFileFlagInfo wantedEntry(qint64 id) const
    {
        const auto entry = wanted.find(id);
        return { id, entry == wanted.end() ? 0 : entry->second };
    }
};

HttpGetThumbnailQueue::HttpGetThumbnailQueue(const LoginState *login, int runningLimit,
                                             std::chrono::milliseconds transferTimeout)
    : d(std::make_unique<Private>())
{
    qRegisterMetaType<QMap<CloudFileFlagInfo, QByteArray>>("QMap<CloudFileFlagInfo,QByteArray>");
    qRegisterMetaType<QMap<CloudFileFlagInfo, QString>>("QMap<CloudFileFlagInfo,QString>");
    // A limit of 0 or less would keep every request from being sent, so at least one is allowed.
    d->limit = std::max(1, runningLimit);
    d->transferTimeout = transferTimeout;
    d->client = new CommonHttpReq(login);
    // The parent is set before moveToThread so that the client moves to the worker thread with the
    // queue.
    d->client->setParent(this);
    d->worker.setObjectName(QStringLiteral("HttpGetThumbnailQueue"));
    moveToThread(&d->worker);
    d->worker.start();
}

HttpGetThumbnailQueue::~HttpGetThumbnailQueue()
{
    // Replies in flight belong to the client's network access manager, which must go on the
    // thread it works on; the replies it aborts on the way are no answers.
    if (d->worker.isRunning()) {
        // Must be reached from a thread other than the worker, or the blocking call would wait for
        // itself. The flag is set before the client is deleted because aborted replies can still
        // report that they finished.
        QMetaObject::invokeMethod(
            this,
            [this] {
                d->stopping = true;
                delete d->client;
                d->client = nullptr;
            },
            Qt::BlockingQueuedConnection);
        d->worker.quit();
        d->worker.wait(kStopWaitMs);
    }
}

void HttpGetThumbnailQueue::addFiles(const QList<CloudFileFlagInfo> &files)
{
    {
        QMutexLocker locker(&d->mutex);
        for (const CloudFileFlagInfo &file : files) {
            // An id already waiting keeps its place and only takes the new modification time:
            // added with 10 and then 20, it is looked up once and wanted with 20.
            if (!d->pendingIds.contains(file.fileId)) {
                d->pending.push_back(file.fileId);
                d->pendingIds.insert(file.fileId);
            }
            d->wanted[file.fileId] = file.mtime;
        }
    }
    postPass();
}

void HttpGetThumbnailQueue::cancelFiles(const QList<CloudFileFlagInfo> &files)
{
    QMutexLocker locker(&d->mutex);
    // Only the file id counts here, not the modification time. A request already out goes on, but
    // without an entry in wanted its answer is dropped.
    for (const CloudFileFlagInfo &file : files) {
        if (d->pendingIds.remove(file.fileId))
            d->pending.erase(std::remove(d->pending.begin(), d->pending.end(), file.fileId),
                             d->pending.end());
        if (d->addressIds.remove(file.fileId))
            eraseId(d->addresses, file.fileId);
        d->wanted.erase(file.fileId);
    }
}

void HttpGetThumbnailQueue::clear()
{
    // running stays as it is, since the replies still out will count it down.
    QMutexLocker locker(&d->mutex);
    d->pending.clear();
    d->pendingIds.clear();
    d->addresses.clear();
    d->addressIds.clear();
    d->wanted.clear();
}

void HttpGetThumbnailQueue::postPass()
{
    QMetaObject::invokeMethod(this, &HttpGetThumbnailQueue::doPendding, Qt::QueuedConnection);
}

// A pass sends at most one request: a successful send returns Pass::Done, and only a step that
// sent nothing returns Pass::Again.
void HttpGetThumbnailQueue::doPendding()
{
    // A pass that could not send goes on at once with the next file; it never waits on itself.
    while (sendNext() == Pass::Again) { }
}

HttpGetThumbnailQueue::Pass HttpGetThumbnailQueue::sendNext()
{
    // The lock also covers sendDownload and sendLookup, which do not take it themselves.
    QMutexLocker locker(&d->mutex);
    if (!d->client || d->running >= d->limit)
        return Pass::Done;
    // Addresses already found are used up before more ids are looked up.
    if (!d->addresses.empty())
        return sendDownload();
    if (d->pending.empty())
        return Pass::Done;
    return sendLookup();
}

HttpGetThumbnailQueue::Pass HttpGetThumbnailQueue::sendDownload()
{
    // This binds to a copy; a reference into the queue would dangle after pop_front.
    const auto [id, address] = d->addresses.front();
    d->addresses.pop_front();
    d->addressIds.remove(id);
    const auto wanted = d->wanted.find(id);
    if (wanted == d->wanted.end())
        return Pass::Again;
    const CloudFileFlagInfo entry { id, wanted->second };
    // The modification time travels with the reply as its extra value, so the answer can name the
    // version that was asked for.
    if (id > 0 && isServiceAddress(address)
        && send(std::make_shared<GetThumbnail_Vaultix>(id, address), kDownloadKind, entry.mtime)) {
        ++d->running;
        return Pass::Done;
    }
    // Nothing was sent, so no reply will report this file; the error goes out here, with no user
    // and no message.
    emit error(QString(), { { entry, QString() } });
    return Pass::Again;
}

HttpGetThumbnailQueue::Pass HttpGetThumbnailQueue::sendLookup()
{
    auto request = std::make_shared<File_GetThumbnail>();
    // 70 waiting ids go out as lookups of 30, 30 and 10. Each id leaves pendingIds as well, so it
    // can be queued again while its lookup is out.
    while (!d->pending.empty() && request->fileIds.size() < size_t(kIdsPerLookup)) {
        request->fileIds.push_back(d->pending.front());
        d->pendingIds.remove(d->pending.front());
        d->pending.pop_front();
    }
    request->maxEdge = kMaxEdge;
    // The slot is counted only when a request really went out; otherwise the whole group is
    // reported as failed at once.
    if (send(request, kLookupKind, 0)) {
        ++d->running;
        return Pass::Done;
    }
    QMap<CloudFileFlagInfo, QString> failures;
    for (const qint64 id : request->fileIds)
        failures.insert({ id, 0 }, QString());
    emit error(QString(), failures);
    return Pass::Again;
}

bool HttpGetThumbnailQueue::send(const HttpReqIfPtr &request, const QString &kind, qlonglong extra)
{
    const bool download = kind == kDownloadKind;
    QNetworkReply *reply = nullptr;
    if (request->method() == HttpReqIf::Get)
        reply = download ? d->client->getWithHeaders(request, {}) : d->client->get(request);
    else if (request->method() == HttpReqIf::Post)
        reply = d->client->post(request);
    if (!reply)
        return false;
    reply->setProperty("reqPtr", QVariant::fromValue<HttpReqIfPtr>(request));
    reply->setProperty("bThumbData", download);
    // A deadline for the whole transfer, not for idle time. The reply is the timer's context, so
    // the timer is dropped if the reply goes first; abort makes the reply finish, and the timeout
    // takes the path of any failed request and frees its slot.
    QTimer::singleShot(d->transferTimeout, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, kind, extra] { onReplyFinished(reply, kind, extra); });
    return true;
}

void HttpGetThumbnailQueue::onReplyFinished(QNetworkReply *reply, const QString &kind,
                                            qlonglong extra)
{
    // Deletion is deferred because the reply is still emitting its signal and is read below.
    reply->deleteLater();
    if (d->stopping)
        return;
    HttpReqIfPtr request = reply->property("reqPtr").value<HttpReqIfPtr>();
    const QString userId = reply->property("user_id").toString();
    HttpResultIfPtr result;
    if (!request) {
        // Without its request the reply names no file; its slot is still given back.
    } else if (reply->property("bThumbData").toBool()) {
        // On a network error result stays null, which is reported below as not ok.
        if (reply->error() == QNetworkReply::NoError) {
            result = request->createResult(GetThumbnail_Vaultix_Result::fromBody(reply->readAll()));
            result->parseJson();
        }
    } else {
        HttpRespBaseInfo info;
        result = completeReply(reply, info);
    }
    onHttpReqFinshed(result != nullptr, kind, extra, userId, request, result);
}

void HttpGetThumbnailQueue::onHttpReqFinshed(bool ok, const QString &kind, qlonglong extra,
                                             const QString &userId, HttpReqIfPtr &request,
                                             HttpResultIfPtr &result)
{
    // answerDownload and answerLookup rely on this lock and emit their signals under it, so a
    // directly connected slot must not call addFiles, cancelFiles or clear.
    QMutexLocker locker(&d->mutex);
    if (kind == kDownloadKind)
        answerDownload(ok, extra, userId, request, result);
    else if (kind == kLookupKind)
        answerLookup(ok, userId, request, result);
    // The slot is given back whatever the outcome, and the pass posted below can then use it for
    // an address the lookup just brought.
    --d->running;
    locker.unlock();
    postPass();
}

void HttpGetThumbnailQueue::answerDownload(bool ok, qlonglong mtime, const QString &userId,
                                           const HttpReqIfPtr &request,
                                           const HttpResultIfPtr &result)
{
    const auto *sent = dynamic_cast<const GetThumbnail_Vaultix *>(request.get());
    if (!sent || d->wanted.count(sent->fileId) == 0)
        return;
    // Carries the time from sending: if the file was added again with 20 while a download for 10
    // was out, the answer still says 10.
    const CloudFileFlagInfo key { sent->fileId, mtime };
    const auto *thumbnail = dynamic_cast<const GetThumbnail_Vaultix_Result *>(result.get());
    if (ok && thumbnail && thumbnail->isValid())
        emit success(userId, { { key, thumbnail->body() } });
    else
        emit error(userId, { { key, kDownloadError } });
}

void HttpGetThumbnailQueue::answerLookup(bool ok, const QString &userId,
                                         const HttpReqIfPtr &request, const HttpResultIfPtr &result)
{
    const auto *sent = dynamic_cast<const File_GetThumbnail *>(request.get());
    const auto *found = dynamic_cast<const File_GetThumbnail_Result *>(result.get());
    QMap<CloudFileFlagInfo, QString> failures;
    if (!ok || !found) {
        // A failed lookup reports nothing per file, so the ids come from the request; cancelled
        // ones are left out.
        for (const qint64 id : sent ? sent->fileIds : std::vector<qint64>()) {
            if (d->wanted.count(id) != 0)
                failures.insert(d->wantedEntry(id), kLookupError);
        }
    } else {
        for (const auto &[id, reason] : found->failed) {
            if (d->wanted.count(id) != 0)
                failures.insert(d->wantedEntry(id), reason.msg);
        }
        for (const auto &[id, address] : found->files_thumbnail_url) {
            // An id looked up twice keeps the address that is already waiting, so it is not
            // downloaded twice from this list.
            if (d->wanted.count(id) != 0 && !d->addressIds.contains(id)) {
                d->addresses.emplace_back(id, address);
                d->addressIds.insert(id);
            }
        }
    }
    if (!failures.isEmpty())
        emit error(userId, failures);
}
