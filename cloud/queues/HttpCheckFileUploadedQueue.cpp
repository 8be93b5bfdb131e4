/*
 * Works out which local files the user's cloud holds. A path starts in pending, gets its SHA from
 * the upload cache and moves to toSend, then stays in bySha1 while its request is out, until a
 * finish signal answers it. Callers on other threads and the passes on the worker share these
 * containers under one mutex. Each pass of doPendding does one step and posts the next, until
 * nothing is left to send or the request limit is reached; a finished reply then posts a new pass.
 */
#include "cloud/queues/HttpCheckFileUploadedQueue.h"

#include "cloud/backup/PUploadRecordMgr.h"
#include "cloud/http/BatchCheckOnCloud.h"
#include "cloud/http/BatchCheckOnCloud_Result.h"
#include "cloud/http/CommonHttpReq.h"
#include "cloud/http/ReplyOutcome.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <algorithm>

namespace {
constexpr int kFilesPerRequest = 5;
constexpr int kRequestsInFlight = 5;
constexpr unsigned long kStopWaitMs = 2000;
// The only item result that counts as uploaded; any other text is answered with false.
const QString kStoredResult = QStringLiteral("fileSha1Duplicated");
} // namespace

struct HttpCheckFileUploadedQueue::Private
{
    QMutex mutex;
    QString userId;
    QStringList pending;
    // Path and SHA of files the cache knew, waiting for a request.
    QList<QPair<QString, QString>> toSend;
    // SHA to the local paths sent under it. Replies name a file only by name and SHA, so this
    // leads back to the paths; identical copies share one entry.
    QMap<QString, QStringList> bySha1;
    // Paths stay here after their answer, so adding one again does nothing until it is cancelled
    // or the queue is reset.
    QSet<QString> accepted;
    QThread worker;
    CommonHttpReq *client = nullptr;
    // Requests whose reply is still due. reset leaves it alone, because those replies still arrive
    // and count it down.
    int running = 0;

    void reset()
    {
        userId.clear();
        pending.clear();
        toSend.clear();
        bySha1.clear();
        accepted.clear();
    }
    void forgetSent(const QString &path)
    {
        // The SHA of the path is not known here, so every entry is searched. erase already yields
        // the next entry, hence the step forward only for entries that stay.
        for (auto entry = bySha1.begin(); entry != bySha1.end();) {
            entry->removeAll(path);
            entry = entry->isEmpty() ? bySha1.erase(entry) : std::next(entry);
        }
    }
    // Answers the still-accepted paths sent under sha whose name is name; cancelled ones go.
    void answer(const QString &name, const QString &sha, bool uploaded,
                QMap<QString, bool> &answers)
    {
        auto entry = bySha1.find(sha);
        if (entry == bySha1.end())
            return;
        // The loop removes paths from the entry itself, so it walks a copy. If a/cat.jpg and
        // b/dog.jpg have the same content, an item for cat.jpg answers the first and leaves the
        // second for its own item.
        const QStringList paths = *entry;
        for (const QString &path : paths) {
            if (!accepted.contains(path)) {
                entry->removeAll(path);
            } else if (QFileInfo(path).fileName().compare(name, Qt::CaseInsensitive) == 0) {
                answers.insert(path, uploaded);
                entry->removeAll(path);
            }
        }
        if (entry->isEmpty())
            bySha1.erase(entry);
    }
};

HttpCheckFileUploadedQueue::HttpCheckFileUploadedQueue(const LoginState *login)
    : d(std::make_unique<Private>())
{
    qRegisterMetaType<QMap<QString, bool>>();
    d->client = new CommonHttpReq(login);
    // As a child of the queue, the client moves to the worker thread along with it; the parent
    // must therefore be set before moveToThread.
    d->client->setParent(this);
    d->worker.setObjectName(QStringLiteral("HttpCheckFileUploadedQueue"));
    moveToThread(&d->worker);
    d->worker.start();
}

HttpCheckFileUploadedQueue::~HttpCheckFileUploadedQueue()
{
    // Replies in flight belong to the client's network access manager, which must go on the
    // thread it works on; after that no event reaches the queue and the worker may stop.
    if (d->worker.isRunning()) {
        // The blocking call waits for the worker, so the destructor must run on another thread or
        // it would wait for itself.
        QMetaObject::invokeMethod(
            this,
            [this] {
                delete d->client;
                d->client = nullptr;
            },
            Qt::BlockingQueuedConnection);
        d->worker.quit();
        d->worker.wait(kStopWaitMs);
    }
}

void HttpCheckFileUploadedQueue::addFiles(const QString &userId, const QStringList &files)
{
    {
        QMutexLocker locker(&d->mutex);
        // Paths of the previous user must not be answered for the new one, so a change of user
        // empties all containers first.
        if (userId.isEmpty() || userId != d->userId)
            d->reset();
        if (userId.isEmpty())
            return;
        d->userId = userId;
        for (const QString &file : files) {
            if (d->accepted.contains(file))
                continue;
            d->pending << file;
            d->accepted.insert(file);
        }
    }
    postPass();
}

void HttpCheckFileUploadedQueue::cancelFiles(const QStringList &files)
{
    QMutexLocker locker(&d->mutex);
    for (const QString &path : files) {
        d->pending.removeAll(path);
        d->accepted.remove(path);
        d->toSend.erase(std::remove_if(d->toSend.begin(), d->toSend.end(),
                                       [&](const QPair<QString, QString> &entry) {
                                           return entry.first == path;
                                       }),
                        d->toSend.end());
        // A request already out is not aborted; with the path gone from bySha1, its reply finds
        // nothing to answer.
        d->forgetSent(path);
    }
}

void HttpCheckFileUploadedQueue::clear()
{
    QMutexLocker locker(&d->mutex);
    d->reset();
}

void HttpCheckFileUploadedQueue::postPass()
{
    // Queued, so it may be called from any thread, the pass runs on the worker, and a pass that
    // posts its successor does not recurse.
    QMetaObject::invokeMethod(this, &HttpCheckFileUploadedQueue::doPendding, Qt::QueuedConnection);
}

void HttpCheckFileUploadedQueue::doPendding()
{
    QMutexLocker locker(&d->mutex);
    if (!d->pending.isEmpty()) {
        const QList<PUploadRecordMgr::UploadCacheHit> hits
            = PUploadRecordMgr::lookupUploadCache(d->userId, d->pending);
        QMap<QString, bool> answers;
        for (int i = 0; i < d->pending.size(); ++i) {
            // Hits are matched to pending by index. A file without a hit is answered false without
            // asking the service.
            if (i < hits.size() && hits.at(i).found)
                d->toSend << qMakePair(d->pending.at(i), hits.at(i).fsha);
            else
                answers.insert(d->pending.at(i), false);
        }
        if (!answers.isEmpty())
            emit finish(d->userId, answers);
        d->pending.clear();
        locker.unlock();
        postPass();
        return;
    }
    // No new pass is posted here: at the limit the next finished reply posts one, and with nothing
    // to send addFiles does. At most 5 requests of 5 files, 25 files, are out at once.
    if (d->running >= kRequestsInFlight || d->toSend.isEmpty())
        return;
    auto request = std::make_shared<BatchCheckOnCloud>();
    QStringList covered;
    QMap<QString, bool> answers;
    while (!d->toSend.isEmpty() && request->files.size() < kFilesPerRequest) {
        const QPair<QString, QString> entry = d->toSend.takeFirst();
        const QString name = QFileInfo(entry.first).fileName();
        // A file without a name or SHA cannot be asked about; it is answered false and takes no
        // place in the request. Twelve usable files go out as 5, 5 and 2 over three passes.
        if (name.isEmpty() || entry.second.isEmpty()) {
            answers.insert(entry.first, false);
            continue;
        }
        request->files << qMakePair(name, entry.second);
        d->bySha1[entry.second] << entry.first;
        covered << entry.first;
    }
    QNetworkReply *reply = request->files.isEmpty() ? nullptr : d->client->post(request);
    if (reply) {
        reply->setProperty("reqPtr", QVariant::fromValue<HttpReqIfPtr>(request));
        connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
        ++d->running;
    } else {
        // No reply will come for these files, so they are answered now and taken out of bySha1
        // again.
        for (const QString &path : covered) {
            answers.insert(path, false);
            d->forgetSent(path);
        }
    }
    // The mutex is held during the signal and is not recursive, so a directly connected slot must
    // not call back into the queue.
    if (!answers.isEmpty())
        emit finish(d->userId, answers);
    locker.unlock();
    postPass();
}

void HttpCheckFileUploadedQueue::onReplyFinished(QNetworkReply *reply)
{
    HttpReqIfPtr request = reply->property("reqPtr").value<HttpReqIfPtr>();
    const QString userId = reply->property("user_id").toString();
    HttpRespBaseInfo info;
    HttpResultIfPtr result = completeReply(reply, info);
    reply->deleteLater();
    onHttpReqFinshed(info.success, QString(), userId, request, result);
}

void HttpCheckFileUploadedQueue::onHttpReqFinshed(bool ok, const QString &, const QString &userId,
                                                  HttpReqIfPtr &request, HttpResultIfPtr &result)
{
    QMutexLocker locker(&d->mutex);
    QMap<QString, bool> answers;
    const auto *checked = dynamic_cast<const BatchCheckOnCloud_Result *>(result.get());
    const bool answered = ok && checked && !userId.isEmpty();
    if (answered) {
        for (const BatchCheckOnCloud_Item_Result &item : checked->items)
            d->answer(item.fname, item.fsha, item.result == kStoredResult, answers);
    } else if (const auto *sent = dynamic_cast<const BatchCheckOnCloud *>(request.get())) {
        // After a failed check the sent request supplies the names and SHAs, so its files still
        // get an answer.
        for (const QPair<QString, QString> &entry : sent->files)
            d->answer(entry.first, entry.second, false, answers);
    }
    if (!answers.isEmpty()) {
        emit finish(userId, answers);
        // Only the service's own "not there" drops a record; a failed check says nothing
        // about the file.
        if (answered) {
            QStringList notUploaded;
            for (auto answer = answers.cbegin(); answer != answers.cend(); ++answer) {
                if (!answer.value())
                    notUploaded << answer.key();
            }
            PUploadRecordMgr::removeUploadCacheRecords(userId, notUploaded);
        }
    }
    // Matches the increment in doPendding and happens for failed replies too; otherwise the slot
    // would stay taken.
    --d->running;
    locker.unlock();
    postPass();
}
