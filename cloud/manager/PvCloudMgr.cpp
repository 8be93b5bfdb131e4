/*
 * Turns album, thumbnail, backup and consent calls into HTTP requests, queue work or cloud-client
 * calls, and their answers into signals. An HTTP call fills a request object and travels through
 * postHttpRequest, innerHttpRequest and onReplyFinished to dispatchHttpResult, which picks the
 * signal by the request's name. The user id noted when a request is sent lets a late answer be
 * compared with the user logged in when it arrives. m_mutex guards the thumbnail folder and the
 * request contexts, which are both emptied at logout. Work that moves files goes on to
 * m_transfers, and what opens in the client goes to m_handover.
 */
#include "cloud/manager/PvCloudMgr.h"

#include "cloud/backup/KPhotoBackupMgr.h"
#include "cloud/backup/PUploadRecordMgr.h"
#include "cloud/drive/PCloudFileProxy.h"
#include "cloud/http/Album_AddPhoto.h"
#include "cloud/http/Album_Agree_Add.h"
#include "cloud/http/Album_Agree_Get.h"
#include "cloud/http/Album_Agree_Get_Result.h"
#include "cloud/http/Album_Create.h"
#include "cloud/http/Album_Delete.h"
#include "cloud/http/Album_Init.h"
#include "cloud/http/Album_Init_Result.h"
#include "cloud/http/Album_Lists.h"
#include "cloud/http/Album_Photos.h"
#include "cloud/http/Album_RemovePhoto.h"
#include "cloud/http/Album_Rename.h"
#include "cloud/http/CommonHttpReq.h"
#include "cloud/http/DevicePhotos_BactchMove.h"
#include "cloud/http/DevicePhotos_BactchMove_Result.h"
#include "cloud/http/Files_Lists.h"
#include "cloud/http/HttpReqGet.h"
#include "cloud/http/HttpReqPost.h"
#include "cloud/http/ReplyOutcome.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/manager/UserAgreement.h"
#include "cloud/queues/HttpBatchDelete.h"
#include "cloud/queues/HttpCheckFileUploadedQueue.h"
#include "cloud/queues/HttpGetThumbnailQueue.h"
#include "foundation/core/LogFacade.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/BrowserSettings.h"
#include "foundation/settings/PhotoBackupSetting.h"
#include "foundation/settings/PictureFileHelpers.h"
#include "platform/settings/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkReply>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>
#include <QUuid>
#include <functional>
#include <pwd.h>
#include <unistd.h>

namespace {

// The manager built last, or null before the first is complete and after that one is destroyed;
// the manager is not owned through it.
PvCloudMgr *g_instance = nullptr;

// The "cache_type" value that marks a request context as belonging to pictures added from the
// disk; dispatchAddPhoto looks for it.
const QString kLocalPhotoCacheType = QStringLiteral("AlbumAddLocalPhoto");
// A reply message that dispatchDeviceMove accepts as done even though the request itself failed.
const QString kDeviceNotExist = QStringLiteral("DEVICE_NOT_EXIST");

// Gives null both for a null request and for one of another class, so the dispatch code falls back
// to -1 or an empty value instead of failing.
template<typename T> std::shared_ptr<T> as(const HttpReqIfPtr &req)
{
    return std::dynamic_pointer_cast<T>(req);
}

template<typename T> std::shared_ptr<T> asResult(const HttpResultIfPtr &result)
{
    return std::dynamic_pointer_cast<T>(result);
}

// Work handed to the global pool so that the caller does not wait for it.
class KAsyncTask : public QRunnable
{
public:
    // The pool deletes the task after run, as QRunnable does by default, so whoever starts one
    // must not keep the pointer.
    explicit KAsyncTask(std::function<void()> work)
        : m_work(std::move(work))
    {
    }
    void run() override
    {
        // Calling an empty std::function would throw on the pool thread.
        if (m_work)
            m_work();
    }

private:
    std::function<void()> m_work;
};

// The supported pictures directly in folder, hidden ones included.
QStringList picturesIn(const QString &folder)
{
    QStringList pictures;
    // Symbolic links are left out and subfolders are not entered. A folder that does not exist
    // gives an empty list.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (MultiHelper::isSupportedImageFile(entry.absoluteFilePath()))
            pictures.append(entry.absoluteFilePath());
    }
    return pictures;
}

// Runs on a pool thread, started by startBackupHistoryUpdate, because listing large folders takes
// time. It touches no member of the manager, which may be gone by then.
void moveOldBackupFolders(const QString &userId)
{
    const QStringList folders = MultiHelper::oldBackupFolders(userId);
    MultiHelper::PhotoBackupSetting backup(userId);
    for (const QString &folder : folders) {
        // A folder that no longer exists is not taken over, and its old entry disappears with the
        // rest at the end.
        if (!QFileInfo(folder).isDir())
            continue;
        // The pictures are recorded before the folder is switched on, so the backup finds them
        // marked as done rather than taking them for new ones.
        PUploadRecordMgr::addBackupRecords(userId, picturesIn(folder));
        backup.setValue(platform::SettingsStore::keyOfPath(folder), true);
    }
    // The new settings are synced before the old ones are removed; if the work stops earlier, the
    // old list is still there to start from again.
    backup.sync();
    MultiHelper::removeOldBackupSettings(userId);
}

} // namespace

// Takes the process-wide IPC client, which must exist by now because the pointer is dereferenced
// at once.
PvCloudMgr::PvCloudMgr(const LoginState &login, QObject *parent)
    : PvCloudMgr(login, *PSorrelIpcClient::instance(), parent)
{
}

PvCloudMgr::PvCloudMgr(const LoginState &login, PSorrelIpcClient &ipc, QObject *parent)
    : CloudAlbumService(parent)
    , m_login(login)
    , m_httpClient(new CommonHttpReq(&login))
    , m_backupMgr(new KPhotoBackupMgr(login, this))
    , m_handover(ipc, *PCloudFileProxy::instance())
    , m_transfers(*this, login, ipc)
    , m_thumbnailQueue(std::make_unique<HttpGetThumbnailQueue>(
          &login, MultiHelper::cachedThumbRunningReqMaxCount()))
{
    QObject *events = ipc.eventObject();
    // Signal and slot are given as text, so the compiler does not check them: renaming the slot or
    // its argument type means changing these strings too.
    PSorrelIpcClient::connectEvent(events, "signal_notifyPackageEvent(NotifyPackageEventArg)", this,
                                   "onSorrelPackageEvent(NotifyPackageEventArg)");
    PSorrelIpcClient::connectEvent(events, "signal_notifyFileStateChanged(NotifyFileStateListArg)",
                                   this, "onSorrelFileStateChanged(NotifyFileStateListArg)");
    // Connected before init below, so that an upload task announced during init already finds its
    // receiver.
    connect(m_backupMgr, &KPhotoBackupMgr::uploadTask, this, &PvCloudMgr::onAutoUploadTask);
    // A child moves with the manager, so the client and its network access belong to the
    // manager's thread, where its replies must arrive.
    m_httpClient->setParent(this);
    m_backupMgr->init();
    // Once the old folders are moved or discarded, the backup looks again at whether it has
    // something to start.
    connect(this, &PvCloudMgr::historyBackupMoveUpdate, m_backupMgr,
            &KPhotoBackupMgr::onCheckStartAutoBackup);
    connect(m_thumbnailQueue.get(), &HttpGetThumbnailQueue::success, this,
            &PvCloudMgr::onGetThumbnailSuccess, Qt::UniqueConnection);
    connect(m_thumbnailQueue.get(), &HttpGetThumbnailQueue::error, this,
            &PvCloudMgr::onGetThumbnailError, Qt::UniqueConnection);
    connect(&login, &LoginState::logined, this, &PvCloudMgr::onLogined);
    connect(&login, &LoginState::logouted, this, &PvCloudMgr::onLogouted);
    // Set last, so instance() does not hand out a manager whose connections are still being made.
    g_instance = this;
}

PvCloudMgr::~PvCloudMgr()
{
    // A manager built later may have taken the place; destroying the older one must not clear the
    // newer one's entry.
    if (g_instance == this)
        g_instance = nullptr;
}

PvCloudMgr *PvCloudMgr::instance()
{
    return g_instance;
}

// Brings the request onto the manager's thread, where the HTTP client lives: a call from that
// thread runs innerHttpRequest directly, one from another thread queues it. A caller that passes
// its own reqId can store a context under it beforehand or carry an earlier id on; otherwise a new
// id of 32 hex digits is made. The result is empty when the call could not be made.
QString PvCloudMgr::postHttpRequest(const HttpReqIfPtr &req, const QString &reqName,
                                    const QString &reqId)
{
    const QString id = reqId.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128) : reqId;
    const bool queued = QMetaObject::invokeMethod(this, "innerHttpRequest", Qt::AutoConnection,
                                                  Q_ARG(QString, id), Q_ARG(HttpReqIfPtr, req),
                                                  Q_ARG(QString, reqName));
    return queued ? id : QString();
}

void PvCloudMgr::innerHttpRequest(const QString &reqId, const HttpReqIfPtr &req,
                                  const QString &reqName)
{
    // Stays null for an empty id, a null request, a method other than Get or Post, or a client
    // that returns no reply; these cases share the failure path below.
    QNetworkReply *reply = nullptr;
    if (!reqId.isEmpty() && req) {
        if (req->method() == HttpReqIf::Get)
            reply = m_httpClient->get(req);
        else if (req->method() == HttpReqIf::Post)
            reply = m_httpClient->post(req);
    }
    if (!reply) {
        // A request that was not sent is still answered through the normal dispatch, with success
        // false and an empty user id, so the caller waiting for its signal gets one.
        onHttpReqFinshed({ false, QString(), reqId, ReplyOutcome::kAsyncCallError, reqName }, req,
                         nullptr);
        return;
    }
    // The property holds a shared pointer, which keeps the request alive as long as the reply;
    // onReplyFinished reads it back to learn what was asked.
    reply->setProperty("reqPtr", QVariant::fromValue(req));
    // The user is noted now, not when the answer comes, because someone else may have logged in by
    // then. Success starts as false and the message as empty.
    const HttpRespBaseInfo info { false, m_login.userId(), reqId, QString(), reqName };
    QPointer<QNetworkReply> guarded(reply);
    // With the manager as context object, the lambda is dropped if the manager is destroyed first.
    connect(reply, &QNetworkReply::finished, this,
            [this, guarded, info] { onReplyFinished(guarded.data(), info); });
}

// Takes info by value, so completeReply works on a private copy before that copy is dispatched. A
// null reply is passed on as well, with a null request.
void PvCloudMgr::onReplyFinished(QNetworkReply *reply, HttpRespBaseInfo info)
{
    const HttpReqIfPtr req
        = reply ? reply->property("reqPtr").value<HttpReqIfPtr>() : HttpReqIfPtr();
    const HttpResultIfPtr result = completeReply(reply, info);
    onHttpReqFinshed(info, req, result);
    // The reply is still emitting finished here, so it may only be deleted once control is back in
    // the event loop.
    if (reply)
        reply->deleteLater();
}

// Meeting point of sent and unsent requests: a name that dispatchHttpResult does not know goes out
// through the general signal, so no answer is lost.
void PvCloudMgr::onHttpReqFinshed(const HttpRespBaseInfo &info, const HttpReqIfPtr &req,
                                  const HttpResultIfPtr &result)
{
    if (!dispatchHttpResult(info, req, result))
        emit httpReqFinished(info, req, result);
}

// Chooses by the request's name and not by its class, because one class serves several purposes:
// Album_Init is sent as "Album_Init" and as "GetCloudPhotos_Init", Files_Lists as "Files_Lists"
// and as "GetCloudPhotos_Files". A new request kind needs the same name here as in its
// postHttpRequest call. Returns false for a name without a branch.
bool PvCloudMgr::dispatchHttpResult(const HttpRespBaseInfo &info, const HttpReqIfPtr &req,
                                    const HttpResultIfPtr &result)
{
    const QString &name = info.reqName;
    if (name == QLatin1String("Album_Agree_Get")) {
        dispatchAgreeGet(info, req, result);
    } else if (name == QLatin1String("Album_Agree_Add")) {
        dispatchAgreeAdd(info, req, result);
    } else if (name == QLatin1String("Album_Lists")) {
        const auto q = as<Album_Lists>(req);
        // The number the signal calls state carries the offset of the requested page here, or -1
        // when the request is not at hand.
        emit albumListGet(info, q ? int(q->offset) : -1, asResult<Album_Lists_Result>(result));
    } else if (name == QLatin1String("Album_Create")) {
        const auto q = as<Album_Create>(req);
        emit albumCreated(info, q ? q->name : QString());
    } else if (name == QLatin1String("Album_Delete")) {
        const auto q = as<Album_Delete>(req);
        emit albumDeleted(info, q ? q->albumId : -1);
    } else if (name == QLatin1String("Album_Rename")) {
        const auto q = as<Album_Rename>(req);
        emit albumRenamed(info, q ? q->albumId : -1, q ? q->name : QString());
    } else if (name == QLatin1String("Album_Photos")) {
        const auto q = as<Album_Photos>(req);
        emit albumPhotos(info, q ? q->albumId : -1, q ? q->offset : -1,
                         asResult<Album_Photos_Result>(result));
    } else if (name == QLatin1String("Album_AddPhoto")) {
        dispatchAddPhoto(info, req);
    } else if (name == QLatin1String("Album_RemovePhoto")) {
        const auto q = as<Album_RemovePhoto>(req);
        emit albumRemovePhoto(info, q ? q->albumId : -1, q ? q->fileIds : QList<qint64>());
    } else if (name == QLatin1String("Album_Init")) {
        const auto r = asResult<Album_Init_Result>(result);
        emit albumInit(info, r ? r->state : -1);
    } else if (name == QLatin1String("Files_Lists")) {
        const auto q = as<Files_Lists>(req);
        emit cloudPhotoFilesLists(info, q ? q->offset : -1, asResult<Files_Lists_Result>(result));
    } else if (name == QLatin1String("GetCloudPhotos_Init")) {
        dispatchCloudPhotosInit(info, req, result);
    } else if (name == QLatin1String("GetCloudPhotos_Files")) {
        const auto q = as<Files_Lists>(req);
        // This second step is posted only after the first one reported state 2, hence the fixed 2,
        // which is sent even if the page itself failed; receivers must look at info.success as
        // well.
        emit cloudPhotosGet(info, 2, q ? q->offset : -1, asResult<Files_Lists_Result>(result));
    } else if (name == QLatin1String("DevicePhotos_BactchMove")) {
        dispatchDeviceMove(info, result);
    } else {
        return false;
    }
    return true;
}

// Answers both ways of adding photos. A plain add emits albumAddPhoto alone; one whose context
// carries the local-photo mark emits albumAddLocalPhoto first, with the notifyId and files kept in
// that context, and then albumAddPhoto too.
void PvCloudMgr::dispatchAddPhoto(const HttpRespBaseInfo &info, const HttpReqIfPtr &req)
{
    const auto q = as<Album_AddPhoto>(req);
    const qint64 albumId = q ? q->albumId : -1;
    const QList<qint64> fileIds = q ? q->fileIds : QList<qint64>();
    // Taking the context also removes it, so it serves one answer. After a logout the contexts are
    // gone, and a late answer is treated as a plain add.
    const QVariant context = info.reqId.isEmpty() ? QVariant() : takeRequestContext(info.reqId);
    const QVariantMap local = context.toMap();
    if (context.isValid()
        && local.value(QStringLiteral("cache_type")).toString() == kLocalPhotoCacheType)
        emit albumAddLocalPhoto(info.success, local.value(QStringLiteral("notifyId")).toString(),
                                info.msg, info.userId, albumId,
                                local.value(QStringLiteral("files")).toStringList(), fileIds);
    emit albumAddPhoto(info, albumId, fileIds);
}

// Second half of getCloudPhotos. For offset 200 and limit 100, the init answer with state 2 leads
// to a Files_Lists request for those 100 entries, and its answer becomes cloudPhotosGet. In the
// other cases cloudPhotosGet is emitted from here as a failure.
void PvCloudMgr::dispatchCloudPhotosInit(const HttpRespBaseInfo &info, const HttpReqIfPtr &req,
                                         const HttpResultIfPtr &result)
{
    const auto q = as<Album_Init>(req);
    const auto r = asResult<Album_Init_Result>(result);
    const QVariantMap context = q ? q->context : QVariantMap();
    const qint64 offset = context.value(QStringLiteral("offset"), -1).toLongLong();
    if (info.success && r && r->state == 2 && q) {
        auto page = std::make_shared<Files_Lists>();
        page->offset = offset;
        page->limit = context.value(QStringLiteral("limit"), 0).toLongLong();
        // The id is carried over, so the caller sees one answer under the id that getCloudPhotos
        // returned and never learns of the second request.
        postHttpRequest(page, QStringLiteral("GetCloudPhotos_Files"), info.reqId);
        return;
    }
    HttpRespBaseInfo failed = info;
    // The init request may have succeeded with a state other than 2. There is no page then, so the
    // answer is marked as failed while the state still tells why.
    failed.success = false;
    emit cloudPhotosGet(failed, r ? r->state : 0, q ? offset : -1, nullptr);
}

// Decides whether the old backup folders on this machine may be taken over after the cloud's
// answer. States 1 and 2 of a successful reply count, and so does the message that the device does
// not exist.
void PvCloudMgr::dispatchDeviceMove(const HttpRespBaseInfo &info, const HttpResultIfPtr &result)
{
    const auto r = asResult<DevicePhotos_BactchMove_Result>(result);
    const bool moved
        = (info.success && r && (r->state == 1 || r->state == 2)) || info.msg == kDeviceNotExist;
    // The user may have changed while the request was out; the folders of a user who is no longer
    // logged in are left alone.
    if (!info.userId.isEmpty() && info.userId == m_login.userId() && moved)
        startBackupHistoryUpdate(info.userId);
}

void PvCloudMgr::startBackupHistoryUpdate(const QString &userId)
{
    // The manager may be destroyed while the pool is still reading folders, so the task holds a
    // guarded pointer and skips the notice when it has become null.
    QPointer<PvCloudMgr> manager(this);
    QThreadPool::globalInstance()->start(new KAsyncTask([manager, userId] {
        moveOldBackupFolders(userId);
        // Queued, so the signal is emitted on the manager's thread and not on the pool thread that
        // runs this.
        if (manager)
            QMetaObject::invokeMethod(manager.data(), "historyBackupMoveUpdate",
                                      Qt::QueuedConnection, Q_ARG(QString, userId));
    }));
}

// Stores the cloud's view of the consent, a refusal included, and then tells listeners to read it
// again. albumAgreeGet follows in the failed case too, but then nothing has been stored.
void PvCloudMgr::dispatchAgreeGet(const HttpRespBaseInfo &info, const HttpReqIfPtr &req,
                                  const HttpResultIfPtr &result)
{
    const auto q = as<Album_Agree_Get>(req);
    const auto r = asResult<Album_Agree_Get_Result>(result);
    const bool agreed = r && r->agree == 1;
    const QString version = q ? q->version : QString();
    if (info.success && !version.isEmpty()) {
        // A version that is not empty proves q is set. The user id comes from the request, so the
        // consent goes to the user it was asked for even if another one is logged in now.
        UserAgreement::storeUserAgreement(q->userId, version, agreed);
        emit albumAgreeStateChange();
    }
    emit albumAgreeGet(info, version, agreed);
}

void PvCloudMgr::dispatchAgreeAdd(const HttpRespBaseInfo &info, const HttpReqIfPtr &req,
                                  const HttpResultIfPtr &result)
{
    const auto q = as<Album_Agree_Add>(req);
    const auto r = asResult<Album_Agree_Add_Result>(result);
    const QString version = q ? q->version : QString();
    // The consent is the sender's: a reply naming another user stores nothing.
    const bool forSender = r && QString::number(r->userid) == info.userId;
    if (info.success && r && !r->version.isEmpty() && forSender) {
        // The version stored is the one that was sent, not the one in the reply.
        UserAgreement::storeUserAgreement(info.userId, version, true);
        emit albumAgreeStateChange();
    }
    emit albumAgreeAdd(info, version, r);
}

// Contexts are kept by request or call id until takeRequestContext fetches them or a logout clears
// them. A second context under the same id replaces the first.
void PvCloudMgr::setRequestContext(const QString &id, const QVariant &context)
{
    QMutexLocker locker(&m_mutex);
    m_requestContexts.insert(id, context);
}

// Removes what it returns; an unknown id gives an invalid QVariant, which callers can tell apart
// with isValid.
QVariant PvCloudMgr::takeRequestContext(const QString &id)
{
    QMutexLocker locker(&m_mutex);
    return m_requestContexts.take(id);
}

// Returns a copy made under the lock, so the caller can use it while a login or logout changes the
// member.
QString PvCloudMgr::thumbnailFolder() const
{
    QMutexLocker locker(&m_mutex);
    return m_thumbnailFolder;
}

// Sets the folder for cached thumbnails to one that contains the user id, which keeps the pictures
// of different users apart. A user id that is not usable leaves it empty, and then
// thumbnailCachePath finds no paths.
void PvCloudMgr::onLogined()
{
    const QString userId = m_login.userId();
    QMutexLocker locker(&m_mutex);
    const QString separator = QDir::separator();
    m_thumbnailFolder = UserAgreement::isUsableUserId(userId) ? makerAppDataDir() + separator
            + QStringLiteral("zudidizor+") + separator + QStringLiteral("userInfo") + separator
            + userId + separator + QStringLiteral("thumbnail")
                                                              : QString();
    // The cloud is asked only when this machine has no stored consent to the current version; the
    // answer arrives in dispatchAgreeGet.
    if (!UserAgreement::isUserAgreementAccepted(userId, UserAgreement::albumAgreementVersion()))
        requestAlbumAgreeGet(UserAgreement::albumAgreementVersion());
}

void PvCloudMgr::onLogouted()
{
    QMutexLocker locker(&m_mutex);
    m_thumbnailFolder.clear();
    m_requestContexts.clear();
    m_transfers.resetUploadBatch();
    emit albumAgreeStateChange();
}

// Reads the locally stored consent and sends nothing. The answer can change after
// albumAgreeStateChange.
UserAgreementState PvCloudMgr::userAgreementState() const
{
    const QString &version = UserAgreement::albumAgreementVersion();
    return { version, UserAgreement::isUserAgreementAccepted(m_login.userId(), version) };
}

QString PvCloudMgr::requestAlbumAgreeAdd()
{
    return sendAlbumAgreeAdd(UserAgreement::albumAgreementVersion(),
                             QStringLiteral("ovraphoto_ablum"), QStringLiteral("pc"));
}

QString PvCloudMgr::sendAlbumAgreeAdd(const QString &version, const QString &name,
                                      const QString &source)
{
    auto req = std::make_shared<Album_Agree_Add>();
    req->version = version;
    req->name = name;
    req->source = source;
    return postHttpRequest(req, QStringLiteral("Album_Agree_Add"));
}

// The current user id travels in the request, because dispatchAgreeGet needs it to store the
// answer under the right user.
QString PvCloudMgr::requestAlbumAgreeGet(const QString &version)
{
    auto req = std::make_shared<Album_Agree_Get>();
    req->version = version;
    req->userId = m_login.userId();
    return postHttpRequest(req, QStringLiteral("Album_Agree_Get"));
}

// Pattern of the album calls below: fill a request object, post it under its name, return the id.
// The name leads the answer to its branch in dispatchHttpResult, which reads values such as the
// offset or album id back from this object.
QString PvCloudMgr::albumLists(qint64 offset, qint64 limit)
{
    auto req = std::make_shared<Album_Lists>();
    req->offset = offset;
    req->limit = limit;
    return postHttpRequest(req, QStringLiteral("Album_Lists"));
}

QString PvCloudMgr::albumCreate(const QString &name)
{
    auto req = std::make_shared<Album_Create>();
    req->name = name;
    return postHttpRequest(req, QStringLiteral("Album_Create"));
}

QString PvCloudMgr::albumRename(qint64 albumId, const QString &name)
{
    auto req = std::make_shared<Album_Rename>();
    req->albumId = albumId;
    req->name = name;
    return postHttpRequest(req, QStringLiteral("Album_Rename"));
}

QString PvCloudMgr::albumDelete(qint64 albumId, bool deletePictures)
{
    auto req = std::make_shared<Album_Delete>();
    req->albumId = albumId;
    // The request carries the choice as a number: 1 deletes the pictures along with the album, 0
    // does not ask for that.
    req->delPhoto = deletePictures ? 1 : 0;
    return postHttpRequest(req, QStringLiteral("Album_Delete"));
}

QString PvCloudMgr::requestAlbumPhotos(qint64 albumId, qint64 offset, qint64 limit)
{
    auto req = std::make_shared<Album_Photos>();
    req->albumId = albumId;
    req->offset = offset;
    req->limit = limit;
    return postHttpRequest(req, QStringLiteral("Album_Photos"));
}

QString PvCloudMgr::albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds)
{
    auto req = std::make_shared<Album_AddPhoto>();
    req->albumId = albumId;
    req->fileIds = fileIds;
    return postHttpRequest(req, QStringLiteral("Album_AddPhoto"));
}

QString PvCloudMgr::albumRemovePhoto(qint64 albumId, const QList<qint64> &ids, bool deletePhoto)
{
    auto req = std::make_shared<Album_RemovePhoto>();
    req->albumId = albumId;
    req->fileIds = ids;
    req->delPhoto = deletePhoto ? 1 : 0;
    return postHttpRequest(req, QStringLiteral("Album_RemovePhoto"));
}

// Works in two steps under one id: it first asks for the state of the picture store and, if that
// is 2, dispatchCloudPhotosInit asks for the page. Offset and limit wait in the request's own
// context, not among the manager's request contexts.
QString PvCloudMgr::getCloudPhotos(qint64 offset, qint64 limit)
{
    auto req = std::make_shared<Album_Init>();
    req->context = { { QStringLiteral("offset"), offset }, { QStringLiteral("limit"), limit } };
    return postHttpRequest(req, QStringLiteral("GetCloudPhotos_Init"));
}

// Builds the name under which this machine's backups are looked up. User "anna" on host "desk"
// gives "anna(desk)"; a user name of 16 characters, or none at all, gives "admin(desk)".
QString PvCloudMgr::deviceDisplayName()
{
    const QString host = QHostInfo::localHostName();
    const passwd *entry = getpwuid(geteuid());
    QString user = entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
    // The service knows names of at most 15 characters; a longer one counts as unreadable.
    if (user.size() > 15)
        user.clear();
    // Both values go into one arg call, so a "%1" inside the host name is not replaced a second
    // time.
    return user.isEmpty() ? QStringLiteral("admin(%1)").arg(host)
                          : QStringLiteral("%2(%1)").arg(host, user);
}

QString PvCloudMgr::moveDeviceBackupPhotos(const QString &)
{
    auto req = std::make_shared<DevicePhotos_BactchMove>();
    req->name = deviceDisplayName();
    req->source = 1;
    return postHttpRequest(req, QStringLiteral("DevicePhotos_BactchMove"));
}

// Settles the old-format backups of the logged-in user. With move, the cloud moves its copies
// first and the local settings follow after its answer; without it, the old settings are dropped
// at once and the update is announced directly. A user who is not logged in is ignored.
void PvCloudMgr::historyBackupMove(const QString &userId, bool move)
{
    if (userId.isEmpty() || userId != m_login.userId())
        return;
    if (move) {
        moveDeviceBackupPhotos(userId);
        return;
    }
    MultiHelper::removeOldBackupSettings(userId);
    emit historyBackupMoveUpdate(userId);
}

bool PvCloudMgr::isAutoBackupFolder(const QString &path)
{
    // Looks for the exact key, so a subfolder of a backup folder or a differently written path
    // gives false. findBackupRoot is the one that accepts paths inside a folder.
    return m_backupMgr->backupFolders().value(path, false);
}

QString PvCloudMgr::findBackupRoot(const QString &path) const
{
    return backupRootIn(m_backupMgr->backupFolders(), path);
}

// Returns the enabled backup folder that holds path, without trailing slashes, or an empty string.
// The map is sorted by key, so with "/p" and "/p/Pics" both enabled, "/p/Pics/a.jpg" gives "/p".
QString PvCloudMgr::backupRootIn(const QMap<QString, bool> &folders, const QString &path)
{
    const QString p = QDir::fromNativeSeparators(path);
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        if (!it.value())
            continue;
        QString folder = QDir::fromNativeSeparators(it.key());
        // Makes "/p/Pics/" and "/p/Pics" compare alike. The size test keeps the root "/" from
        // shrinking to an empty string, which would match every path.
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        // A folder holds the path only up to a separator: "/p/Pics2" is not in "/p/Pics".
        if (p == folder || p.startsWith(folder == QLatin1String("/") ? folder : folder + '/'))
            return folder;
    }
    return {};
}

// The folder setting is changed before the running tasks are cancelled. The return value is that
// of setFolderBackup; neither the transfer window nor the cancelling affects it.
int PvCloudMgr::setAutoBackupFolder(const QString &folder, bool enable)
{
    const int result = m_backupMgr->setFolderBackup(folder, enable);
    if (enable && result == 0)
        notifyShowTransDetail();
    if (!enable) {
        // What the folder still had on its way stops, and its pictures count as not backed up.
        cancelSubTaskByPackage(folder);
        PUploadRecordMgr::removeBackupRecordsOfFolder(m_login.userId(), folder);
    }
    return result;
}

void PvCloudMgr::notifyShowTransDetail()
{
    m_handover.notifyShowTransDetail();
}

void PvCloudMgr::openCloudFileBySorrel(qint64 fileId)
{
    m_handover.openCloudFileBySorrel(fileId);
}

void PvCloudMgr::openCloudSpace()
{
    m_handover.openCloudSpace();
}

// With useCache, usable cache files are announced within this call through the thumbnailGet
// overload that carries a path, and the remaining files go to the queue. Without it the cache is
// not looked at and the whole list is fetched.
void PvCloudMgr::requestCloudThumbnails(const QList<CloudFileFlagInfo> &files, bool useCache)
{
    if (files.isEmpty())
        return;
    if (!useCache) {
        m_thumbnailQueue->addFiles(files);
        return;
    }
    QList<CloudFileFlagInfo> missing;
    for (const CloudFileFlagInfo &file : files) {
        const QString path = thumbnailCachePath(file.fileId);
        if (!path.isEmpty() && isCurrentCacheFile(QFileInfo(path), file.mtime))
            emit thumbnailGet(file, path);
        else
            missing << file;
    }
    if (!missing.isEmpty())
        m_thumbnailQueue->addFiles(missing);
}

// The browser stamps a cache file with its picture's cloud time; any other time means the
// picture changed since, or something else wrote the file.
bool PvCloudMgr::isCurrentCacheFile(const QFileInfo &cacheFile, qint64 mtime)
{
    // A cloud time of 0 or less is unknown, so an existing file is accepted. Otherwise the times
    // must match exactly: for mtime 1700000000 a file stamped one second later is fetched again.
    return cacheFile.isFile()
        && (mtime <= 0
            || cacheFile.fileTime(QFileDevice::FileModificationTime)
                == QDateTime::fromSecsSinceEpoch(mtime));
}

void PvCloudMgr::cancelCloudThumbnailRequests(const QList<qint64> &fileIds)
{
    QList<CloudFileFlagInfo> files;
    // Callers know only the ids here, so the entries carry no cloud time.
    for (const qint64 id : fileIds)
        files.append({ id, 0 });
    m_thumbnailQueue->cancelFiles(files);
}

void PvCloudMgr::clearCloudThumbnailQueue()
{
    m_thumbnailQueue->clear();
}

// Id 42 gives "42.png" in the user's thumbnail folder. Ids of 0 or less and a missing folder give
// an empty path, which callers must test before touching the disk.
QString PvCloudMgr::thumbnailCachePath(qint64 fileId) const
{
    const QString folder = thumbnailFolder();
    if (fileId <= 0 || folder.isEmpty())
        return {};
    return folder + QDir::separator() + QString::number(fileId) + QStringLiteral(".png");
}

void PvCloudMgr::onGetThumbnailSuccess(const QString &userId,
                                       const QMap<CloudFileFlagInfo, QByteArray> &thumbnails)
{
    // Thumbnails fetched for a user who has since logged out or been replaced are dropped.
    if (userId == m_login.userId())
        emit thumbnailGet(thumbnails);
}

// A failure of the logged-in user's request goes to the cloud client, which can bring the
// thumbnails to the disk; what it cannot take, and failures found before sending, reach the
// browser at once.
void PvCloudMgr::onGetThumbnailError(const QString &userId,
                                     const QMap<CloudFileFlagInfo, QString> &errors)
{
    if (!userId.isEmpty() && userId != m_login.userId())
        return;
    // Once the client has taken the files over, no error is emitted for them. An empty user id
    // marks a failure from before sending, which skips this attempt.
    if (!userId.isEmpty() && makeThumbnailsOnLand(errors.keys()))
        return;
    QMap<qint64, QString> failed;
    // The signal is keyed by file id alone; if an id occurs with two cloud times, the later
    // entry's message stays.
    for (auto error = errors.cbegin(); error != errors.cend(); ++error)
        failed.insert(error.key().fileId, error.value());
    if (!failed.isEmpty())
        emit thumbnailError(failed);
}

// Swaps the queue that answers upload checks; null switches the checks off. The former queue is
// disconnected first, so its late results no longer reach the signal, but it is not deleted here.
void PvCloudMgr::setCheckFileUploadedQueue(HttpCheckFileUploadedQueue *queue)
{
    if (m_uploadedCheck)
        disconnect(m_uploadedCheck, nullptr, this, nullptr);
    m_uploadedCheck = queue;
    if (queue)
        connect(queue, &HttpCheckFileUploadedQueue::finish, this,
                &PvCloudMgr::checkFileUploadedFinish, Qt::UniqueConnection);
}

void PvCloudMgr::queueCheckFileUploaded(const QString &userId, const QStringList &files)
{
    // Without a queue nothing is checked and checkFileUploadedFinish does not follow.
    if (m_uploadedCheck)
        m_uploadedCheck->addFiles(userId, files);
}

void PvCloudMgr::cancelCheckFileUploaded(const QStringList &files)
{
    if (m_uploadedCheck)
        m_uploadedCheck->cancelFiles(files);
}

void PvCloudMgr::clearCheckFileUploadedQueue()
{
    if (m_uploadedCheck)
        m_uploadedCheck->clear();
}

void PvCloudMgr::uploadLocalFiles(const QStringList &files)
{
    m_transfers.uploadLocalFiles(files);
}

// The deleter stays the caller's property and must outlive its use by remove. Without one, remove
// returns false for a list that is not empty.
void PvCloudMgr::setCloudFileDeleter(const HttpBatchDelete *deleter)
{
    m_deleter = deleter;
}

// Waits for the deletion, unlike the album requests. If ids 1, 2 and 3 are given and the work
// fails after 1 and 2, the result is false, yet the cached thumbnails of 1 and 2 are removed.
bool PvCloudMgr::remove(const QList<qint64> &ids, bool isFile)
{
    if (ids.isEmpty())
        return true;
    logWriteFmt(2, "", 0, "PvCloudMgr::remove", "photo",
                "PvCloudMgr::remove start [%d] and type is [%s]", int(ids.size()),
                isFile ? "file" : "folder", kLogEnd);
    const std::vector<qint64> all(ids.cbegin(), ids.cend());
    std::vector<qint64> deleted;
    const bool ok = m_deleter && m_deleter->batchDeleteCloudFiles(all, &deleted);
    // The batches done before a failure are gone from the cloud: their thumbnails must not come
    // back from the cache.
    for (const qint64 id : deleted) {
        // Thumbnails are cached by file id, so a folder id has none to remove.
        if (!isFile) {
            logWriteFmt(2, "", 0, "PvCloudMgr::remove", "photo", "PvCloudMgr::remove end [folder]",
                        kLogEnd);
            continue;
        }
        logWriteFmt(2, "", 0, "PvCloudMgr::remove", "photo",
                    "PvCloudMgr::remove end [%lld] and type is file", static_cast<long long>(id),
                    kLogEnd);
        const QString path = thumbnailCachePath(id);
        if (!path.isEmpty() && QFileInfo::exists(path))
            QFile::remove(path);
    }
    logWriteFmt(2, "", 0, "PvCloudMgr::remove", "photo", "PvCloudMgr::remove end.", kLogEnd);
    return ok;
}

void PvCloudMgr::downloadCloudFiles(const QList<CloudDownloadEntry> &entries, const QString &folder)
{
    m_transfers.downloadCloudFiles(entries, folder);
}

QString PvCloudMgr::albumAddLocalPhoto(qint64 albumId, const QStringList &files)
{
    return m_transfers.albumAddLocalPhoto(albumId, files);
}

QString PvCloudMgr::makeCloudFilesOnLand(const QStringList &fileIds, QObject *receiver,
                                         const QString &slotName, int timeoutMs)
{
    return m_transfers.makeCloudFilesOnLand(fileIds, receiver, slotName, timeoutMs);
}

void PvCloudMgr::cancelIpcCall(const QString &callId)
{
    m_transfers.cancelIpcCall(callId);
}

QString PvCloudMgr::uploadFilesByPackage(const QStringList &localFiles, qint64 folderId,
                                         const QString &cloudSubPath, const QString &flag)
{
    return m_transfers.uploadFilesByPackage(localFiles, folderId, cloudSubPath, flag);
}

// This and the neighbouring transfer calls only pass their arguments on; m_transfers keeps the
// state of running transfers and makes the client calls.
QString PvCloudMgr::downloadFilesByPackage(const QStringList &fileIds, const QStringList &fileNames,
                                           const QString &targetFolder, const QString &flag)
{
    return m_transfers.downloadFilesByPackage(fileIds, fileNames, targetFolder, flag);
}

QString PvCloudMgr::cancelSubTaskByPackage(const QString &folder)
{
    return m_transfers.cancelSubTaskByPackage(folder);
}

// True means the client has taken the files, and onGetThumbnailError then keeps its errors to
// itself.
bool PvCloudMgr::makeThumbnailsOnLand(const QList<CloudFileFlagInfo> &files)
{
    return m_transfers.makeThumbnailsOnLand(files);
}

// Receives the uploadTask signal of the backup manager, which is how automatic backups enter the
// same transfer path as uploads started by hand.
void PvCloudMgr::onAutoUploadTask(const QString &userId, const QString &folder,
                                  const QStringList &files)
{
    m_transfers.onAutoUploadTask(userId, folder, files);
}

void PvCloudMgr::onSorrelIpcCallResult(bool ok, const QString &callId,
                                       const SorrelIpcResult &result)
{
    m_transfers.onSorrelIpcCallResult(ok, callId, result);
}

// Must stay a slot of the manager with this exact signature, since the constructor connects it by
// text; the same holds for onSorrelFileStateChanged.
void PvCloudMgr::onSorrelPackageEvent(const NotifyPackageEventArg &event)
{
    m_transfers.onSorrelPackageEvent(event);
}

void PvCloudMgr::onSorrelFileStateChanged(const NotifyFileStateListArg &notice)
{
    m_transfers.onSorrelFileStateChanged(notice);
}
