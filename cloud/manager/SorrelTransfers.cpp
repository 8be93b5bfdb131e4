/*
 * Sends uploads, downloads and local-copy requests to the cloud client as IPC calls, and turns its
 * answers and events into the manager's signals. A call leaves through send(); what to do with its
 * answer is stored as a request context under the call id, which onSorrelIpcCallResult takes and
 * runs. Work that outlasts the call goes on from events: package events drive transfers and album
 * adds, file state events end the waits for local copies. Apart from the upload batch, pending
 * work lives in the manager's contexts, and taking one removes it, so a method that takes an
 * unfinished one has to store it again.
 */
#include "cloud/manager/SorrelTransfers.h"

#include "cloud/backup/PUploadRecordMgr.h"
#include "cloud/http/Album_AddPhoto.h"
#include "cloud/http/TransferFlags.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/manager/PvCloudMgr.h"
#include "cloud/transfer/DownloadNames.h"
#include "cloud/transfer/TransferEvents.h"
#include "foundation/core/PhotoLog.h"
#include "foundation/services/LoginState.h"
#include "platform/sorrel/SorrelCacheRoot.h"
#include "platform/suite/CloudClientNodeNames.h"

#include <QDir>
#include <QMetaObject>
#include <QTimer>
#include <QUuid>

namespace {

using transferevents::splitList;
using transferevents::valueOf;

// Says what kind of context a map is, and takers check it before they use the rest. The per-file
// wait lists are the exception: they hold just mapNames.
const QString kCacheType = QStringLiteral("cache_type");
const QString kCallbackType = QStringLiteral("SorrelIpcCallback");
const QString kCallback = QStringLiteral("callBack");
const QString kAlbumAddType = QStringLiteral("AlbumAddLocalPhoto");
const QString kOnLandType = QStringLiteral("MakeCloudFilesOnLand");
const QString kThumbnailType = QStringLiteral("GetThumbFromCloudFile");
const QString kMapNames = QStringLiteral("mapNames");
const QString kDownloading = QStringLiteral("downloadingFileIds");
const QString kCacheInfos = QStringLiteral("cacheInfos");
const QString kNeedUpload = QStringLiteral("needUploadFiles");
// Sent with the package calls and compared with each incoming package event, so the spelling is
// part of the match: events under another id are ignored.
const std::string kPackageId = "package_ablum";
const char *const kCallFrom = "ovraphoto_ablum";
// A thumbnail that the service could not deliver waits this long for its local copy.
constexpr int kThumbnailWaitMs = 60000;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// An album add knows a file by its cleaned path; letter case counts, as it does on the disk.
QString albumFileKey(const QString &path)
{
    // "/p/./a.jpg" and "/p/a.jpg" both become "/p/a.jpg", so the client may report a path written
    // differently from the one the caller gave.
    return QDir::cleanPath(path);
}

QString joined(const QStringList &parts)
{
    return parts.join(QLatin1Char(';'));
}

// Builds the id set for thumbnailError, with empty texts. Ids that are not decimal numbers are
// dropped and repeated ones fall together: "12", "x", "12" gives the single key 12.
QMap<qint64, QString> numericIds(const QStringList &ids)
{
    QMap<qint64, QString> map;
    for (const QString &id : ids) {
        bool isNumber = false;
        const qint64 number = id.toLongLong(&isNumber, 10);
        if (isNumber)
            map.insert(number, QString());
    }
    return map;
}

} // namespace

SorrelTransfers::SorrelTransfers(PvCloudMgr &manager, const LoginState &login,
                                 PSorrelIpcClient &ipc)
    : m_manager(manager)
    , m_login(login)
    , m_ipc(ipc)
{
    // The callback travels inside a QVariant, and the cache info list is passed to a slot found by
    // name, perhaps on another thread; a queued call can copy its arguments only when their types
    // are registered.
    qRegisterMetaType<FuncSorrelIpcCallback>("FuncSorrelIpcCallback");
    qRegisterMetaType<QList<CloudFileCacheInfo>>("QList<CloudFileCacheInfo>");
    qRegisterMetaType<CloudDownloadEntry>("CloudDownloadEntry");
}

// The answer goes to a slot of the manager that is named as text, so renaming
// onSorrelIpcCallResult there would still compile but lose the answers.
QString SorrelTransfers::send(const QString &method, const std::map<std::string, std::string> &args)
{
    SorrelIpcArg arg;
    arg.method = utf8(method);
    arg.argMap = args;
    return m_ipc.asyncCallEx(QStringLiteral("sorrelIpcCall"), Q_ARG(SorrelIpcArg, arg), &m_manager,
                             QStringLiteral("onSorrelIpcCallResult"));
}

// Call this with m_callLock held since before send(). Otherwise the answer could be handled on the
// manager's thread before the callback is stored, find no context and be dropped.
void SorrelTransfers::storeCallback(const QString &callId, const FuncSorrelIpcCallback &callback)
{
    m_manager.setRequestContext(callId,
                                QVariantMap { { kCacheType, kCallbackType },
                                              { kCallback, QVariant::fromValue(callback) } });
}

// The arguments that uploads and downloads share; callers add their file lists. The flag matters
// most: it comes back in the package events, where it decides whether a sub-task is a download, a
// plain upload, a folder backup or an album add.
std::map<std::string, std::string> SorrelTransfers::packageArgs(const QString &flag) const
{
    return { { "packageId", kPackageId },
             { "name", utf8(backupPicturesName()) },
             { "userId", utf8(m_login.userId()) },
             { "callFrom", kCallFrom },
             { "businessSource", kCallFrom },
             { "flag", utf8(flag) },
             { "notifyType", "all" },
             { "duplicateFilters", "All" } };
}

// The two names are looked up once and kept, but the account kind is asked on each call, so the
// root follows a change of login.
QString SorrelTransfers::cloudRoot() const
{
    static const QString personal = wcn::logicalName(wcn::PersonalDocuments);
    static const QString company = wcn::logicalName(wcn::CompanyDocuments);
    return m_login.isCompanyAccount() ? company : personal;
}

// Returns the call id, or empty when nothing was sent, which is also the case when each path had
// to be refused. Refused files still end in a failed sub-task of their own.
QString SorrelTransfers::uploadFilesByPackage(const QStringList &localFiles, qint64 folderId,
                                              const QString &cloudSubPath, const QString &flag)
{
    // Held until the callback is stored. albumAddLocalPhoto calls in here with the same lock
    // already taken, so m_callLock has to stay recursive.
    QMutexLocker calls(&m_callLock);
    // The client's lists are joined with ";": a path holding one would name other files.
    QStringList sendable;
    QStringList unsendable;
    for (const QString &file : localFiles)
        (file.contains(QLatin1Char(';')) ? unsendable : sendable) << file;
    auto args = packageArgs(flag);
    args["cloudPaths"] = utf8(cloudRoot() + QLatin1Char('\\') + cloudSubPath);
    // Only a positive id is sent; the -1 that the callers here pass goes out as an empty string.
    args["folderIds"] = folderId > 0 ? std::to_string(folderId) : std::string();
    args["localFiles"] = utf8(joined(sendable));
    const bool backup = flag.startsWith(backupFolderFlagPrefix());
    // Counts what was asked for, refused paths included: of three files with one ";" among them,
    // three are reported and two are sent.
    emit m_manager.dcTransCollect(QStringLiteral("backup"),
                                  backup ? QStringLiteral("backup_auto")
                                         : QStringLiteral("backup_manual"),
                                  localFiles.size());
    // Must come before the early return below, or a list made up of refused paths would end
    // without any signal.
    failUnsendableUploads(unsendable, flag);
    if (sendable.isEmpty())
        return {};
    const QString callId = send(QStringLiteral("uploadFilesByPackage"), args);
    // Only uploads the user started bring up the transfer list, and not before the client has
    // accepted the call; a folder backup stays silent.
    if (!callId.isEmpty() && !backup) {
        PvCloudMgr *manager = &m_manager;
        storeCallback(callId, [manager](bool ok, const QString &, const SorrelIpcResult &) {
            if (ok)
                manager->notifyShowTransDetail();
        });
    }
    return callId;
}

void SorrelTransfers::failUnsendableUploads(const QStringList &files, const QString &flag)
{
    // Read now rather than in the queued call, so the failure is reported for the user who asked
    // even if the login changes in between.
    const QString userId = m_login.userId();
    for (const QString &file : files) {
        photoLog(1, "SorrelTransfers::uploadFilesByPackage", "cloud",
                 "upload refused: the path holds a list separator[flag:%s]", flag);
        // Ends like a sub-task the client failed, on the thread that handles those.
        const SubtaskEvent event { flag, QStringLiteral("9"), QString(), file, QString(), userId };
        // Queued even when already on the manager's thread: the caller gets its id back before the
        // first signal about its files. With the manager as context object, the call is dropped if
        // the manager is destroyed first.
        QMetaObject::invokeMethod(
            &m_manager, [this, event] { onSubtaskFinished(event); }, Qt::QueuedConnection);
    }
}

// Without a login this asks for one and returns; the files are not remembered, so the upload has
// to be requested again afterwards.
void SorrelTransfers::uploadLocalFiles(const QStringList &files)
{
    if (!m_login.isLogined()) {
        // The manager holds the login read-only; asking for a log-in is the one request it
        // makes of it.
        const_cast<LoginState &>(m_login).login(0);
        return;
    }
    if (files.isEmpty())
        return;
    // The flag is the plain one with nothing added, which is what makes these files count towards
    // the upload batch.
    uploadFilesByPackage(files, -1, cloudBackupPicturesPath(), plainUploadFlag());
}

void SorrelTransfers::onAutoUploadTask(const QString &userId, const QString &folder,
                                       const QStringList &files)
{
    // The task names the user it was prepared for, while the call is sent as whoever is logged in
    // now. Without the comparison, a task left over from before an account switch would put one
    // user's photos into another's cloud.
    if (!m_login.isLogined() || userId.isEmpty() || userId != m_login.userId() || files.isEmpty())
        return;
    // The folder goes into the flag so that cancelSubTaskByPackage, which builds the same flag
    // from the same folder, can address exactly these uploads.
    uploadFilesByPackage(files, -1, cloudBackupPicturesPath(), backupFolderUploadFlag(folder));
}

void SorrelTransfers::downloadCloudFiles(const QList<CloudDownloadEntry> &entries,
                                         const QString &targetFolder)
{
    if (entries.isEmpty() || targetFolder.isEmpty())
        return;
    // Shared by the whole batch, so that the naming helper can tell apart entries of the same name
    // within one request.
    QMap<QString, int> counters;
    QStringList ids;
    QStringList names;
    for (const CloudDownloadEntry &entry : entries) {
        // names and ids must grow together, because the client gets them as two parallel lists:
        // entries 7 and 9 are sent as "7;9" with their two names in the same order.
        names << downloadnames::uniqueDownloadName(downloadnames::safeFileName(entry.fileName),
                                                   targetFolder, counters);
        ids << QString::number(entry.fileId);
    }
    downloadFilesByPackage(ids, names, targetFolder, downloadFlag());
}

// Stores no callback and so needs no m_callLock: the call's own answer finds no context and is
// ignored. Progress and the end arrive as package events that carry the flag.
QString SorrelTransfers::downloadFilesByPackage(const QStringList &fileIds,
                                                const QStringList &fileNames,
                                                const QString &targetFolder, const QString &flag)
{
    auto args = packageArgs(flag);
    args["fileIds"] = utf8(joined(fileIds));
    args["fileNames"] = utf8(joined(fileNames));
    args["localPaths"] = utf8(targetFolder);
    emit m_manager.dcTransCollect(QStringLiteral("download"), QString(), fileIds.size());
    return send(QStringLiteral("downloadFilesByPackage"), args);
}

QString SorrelTransfers::cancelSubTaskByPackage(const QString &folder)
{
    return send(QStringLiteral("cancelSubTaskByPackage"),
                { { "packageId", kPackageId },
                  { "userId", utf8(m_login.userId()) },
                  { "flag", utf8(backupFolderUploadFlag(folder)) } });
}

// Taking the context is what silences a late answer. For makeCloudFilesOnLand the later wait is
// stored under the same call id, so cancelling also ends a wait whose files are still downloading;
// its timer and the file events then find nothing.
void SorrelTransfers::cancelIpcCall(const QString &callId)
{
    m_ipc.cancelCall(callId);
    m_manager.takeRequestContext(callId);
}

void SorrelTransfers::onSorrelIpcCallResult(bool ok, const QString &callId,
                                            const SorrelIpcResult &result)
{
    // A sender still between its call and storing what to do with the answer finishes first.
    {
        QMutexLocker calls(&m_callLock);
    }
    // Taken before the callback runs, so a callback runs at most once and may store a new context
    // under the same id, as onFilesOnLandResult does.
    const QVariantMap context = m_manager.takeRequestContext(callId).toMap();
    if (context.value(kCacheType).toString() != kCallbackType)
        return;
    const QVariant stored = context.value(kCallback);
    const FuncSorrelIpcCallback callback = stored.canConvert<FuncSorrelIpcCallback>()
        ? stored.value<FuncSorrelIpcCallback>()
        : FuncSorrelIpcCallback();
    // Runs after m_callLock has been released, so a slow callback does not hold up other senders.
    if (callback)
        callback(ok, callId, result);
}

void SorrelTransfers::onSorrelPackageEvent(const NotifyPackageEventArg &event)
{
    if (event.packageId != kPackageId)
        return;
    const auto &params = event.eventParams;
    // Filled by position, so the order here has to follow the fields of SubtaskEvent: flag,
    // status, error code, path, file id, user.
    const SubtaskEvent subtask { valueOf(params, "flag"),      valueOf(params, "status"),
                                 valueOf(params, "errorCode"), valueOf(params, "filePath"),
                                 valueOf(params, "fileId"),    valueOf(params, "userId") };
    // A package_status event concerns the package as a whole, so only its status is used, and it
    // is reported for the user logged in now.
    if (event.eventType == "subtask_finished")
        onSubtaskFinished(subtask);
    else if (event.eventType == "subtask_status")
        onSubtaskStatus(subtask);
    else if (event.eventType == "package_status")
        onPackageStatus(m_login.userId(), subtask.status);
}

void SorrelTransfers::onSubtaskStatus(const SubtaskEvent &event)
{
    const int status = event.status.toInt();
    if (event.flag.startsWith(downloadFlag())) {
        emit m_manager.fileDownloadTaskState(event.userId, event.fileId.toLongLong(), status);
        return;
    }
    // plainUploadFlag() serves twice: as a prefix it admits uploads of every kind, as an exact
    // value it picks plain uploads for the batch. Backup and album flags therefore have to begin
    // with it to be handled at all.
    if (!event.flag.startsWith(plainUploadFlag()))
        return;
    emit m_manager.fileUploadTaskState(event.userId, event.filePath, status);
    if (event.flag != plainUploadFlag())
        return;
    // Statuses 5, 6 and 9 take the file out of the batch without counting it as a success, 2 and 4
    // put it in; others leave the batch alone. Successes are counted from onSubtaskFinished.
    if (status == 5 || status == 6 || status == 9)
        updateUploadBatch(event.userId, { event.filePath }, true, false);
    else if (status == 2 || status == 4)
        updateUploadBatch(event.userId, { event.filePath }, false);
}

void SorrelTransfers::onSubtaskFinished(const SubtaskEvent &event)
{
    const int taskState = transferevents::taskStateOf(event.status, event.errorCode);
    const int status = event.status.toInt();
    const qint64 fileId = event.fileId.toLongLong();
    if (event.flag.startsWith(downloadFlag())) {
        emit m_manager.fileDownloadTaskState(event.userId, fileId, status);
        return;
    }
    if (!event.flag.startsWith(plainUploadFlag()))
        return;
    emit m_manager.fileUploadTaskState(event.userId, event.filePath, status);
    // The client's status alone is not enough: without a file id there is nothing to add to an
    // album, and without a path nothing to record.
    const bool succeeded = taskState == transferevents::TaskSucceeded && !event.fileId.isEmpty()
        && !event.filePath.isEmpty();
    if (succeeded) {
        // Each uploaded file enters the upload cache records; files sent by a folder backup are
        // entered in the backup records as well.
        PUploadRecordMgr::addUploadCacheRecords(event.userId, { event.filePath });
        if (event.flag.startsWith(backupFolderFlagPrefix()))
            PUploadRecordMgr::addBackupRecords(event.userId, { event.filePath });
    }
    // Called for failures too, because an album add waits until each of its files has ended, well
    // or not.
    onAlbumPhotoUploaded(event.userId, taskState, fileId, event.filePath, event.flag);
    if (event.flag == plainUploadFlag())
        updateUploadBatch(event.userId, { event.filePath }, true, succeeded);
}

// Maps "canceld", spelled as it is compared here, to 3, "started" to 1 and "paused" to 2; any
// other text is reported as 0. A cancel also empties the batch, so its files and successes do not
// leak into the next one.
void SorrelTransfers::onPackageStatus(const QString &userId, const QString &status)
{
    int state = 0;
    if (status == QLatin1String("canceld")) {
        state = 3;
        resetUploadBatch();
    } else if (status == QLatin1String("started")) {
        state = 1;
    } else if (status == QLatin1String("paused")) {
        state = 2;
    }
    emit m_manager.packageTaskState(userId, state);
}

void SorrelTransfers::resetUploadBatch()
{
    QMutexLocker locker(&m_batchMutex);
    m_uploadBatchSucceeded = 0;
    m_uploadBatchFiles.clear();
}

// Tracks the plain uploads under way and announces their successes once, when the last one ends.
// With a and b started, a succeeding leaves {b} and a count of 1; b failing then empties the set,
// and the signal reports 1. A batch without a success ends silently.
void SorrelTransfers::updateUploadBatch(const QString &userId, const QStringList &files,
                                        bool finished, bool succeeded)
{
    if (userId != m_login.userId())
        return;
    QMutexLocker locker(&m_batchMutex);
    if (!finished) {
        for (const QString &file : files)
            m_uploadBatchFiles.insert(file);
        return;
    }
    // A finish that arrives with no batch open is ignored, so a repeated event cannot announce a
    // batch twice.
    if (m_uploadBatchFiles.isEmpty())
        return;
    int present = 0;
    // Only files that were still in the set count, so a path that never started or has already
    // ended adds 0.
    for (const QString &file : files)
        present += m_uploadBatchFiles.remove(file) ? 1 : 0;
    if (succeeded)
        m_uploadBatchSucceeded += present;
    if (!m_uploadBatchFiles.isEmpty() || m_uploadBatchSucceeded <= 0)
        return;
    const int count = m_uploadBatchSucceeded;
    m_uploadBatchSucceeded = 0;
    // A directly connected slot runs inside the emit and may come back to the batch, so the lock
    // is released first. The count was copied and cleared while it was still held.
    locker.unlock();
    emit m_manager.fileBatchUploadSuccess(userId, count);
}

// Uploads the files first and adds them to the album when the last upload has ended. The returned
// id is made here, not by the client: it names the waiting context, travels in the upload flag and
// comes back in the final signal. An empty return means that nothing follows.
QString SorrelTransfers::albumAddLocalPhoto(qint64 albumId, const QStringList &files)
{
    QMutexLocker calls(&m_callLock);
    const QString userId = m_login.userId();
    if (userId.isEmpty() || files.isEmpty())
        return {};
    const QString notifyId = newId();
    QList<qint64> fileIds;
    QVariantMap needUpload;
    // fileIds runs parallel to files, with -1 for "no cloud file yet", and needUpload maps each
    // path to its index. Equal paths share one key that keeps the last index: for the same path
    // given twice, the upload fills place 1 and place 0 stays -1.
    for (int i = 0; i < files.size(); ++i) {
        fileIds << -1;
        needUpload.insert(albumFileKey(files.at(i)), i);
    }
    // Stored before the upload is sent, since each sub-task that ends looks the add up by the id
    // in its flag.
    m_manager.setRequestContext(
        notifyId,
        QVariantMap { { kCacheType, kAlbumAddType },
                      { QStringLiteral("notifyId"), notifyId },
                      { QStringLiteral("albumId"), albumId },
                      { QStringLiteral("files"), files },
                      { QStringLiteral("fileIds"), QVariant::fromValue(fileIds) },
                      { kNeedUpload, needUpload } });
    const QString callId = uploadFilesByPackage(files, -1, cloudBackupPicturesPath(),
                                                albumUploadFlagPrefix() + notifyId);
    PvCloudMgr *manager = &m_manager;
    const auto refused = [manager, notifyId, albumId, userId, files] {
        // Only an add still waiting for its uploads ends here; one already handed to the
        // album service answers from there.
        if (manager->takeRequestContext(notifyId).isValid())
            emit manager->albumAddLocalPhoto(false, notifyId,
                                             QStringLiteral("sorrelipccall upload error"), userId,
                                             albumId, files, QList<qint64>());
    };
    // Queued so that the caller knows notifyId before the signal uses it. If each path was
    // refused, their failures were queued earlier and run first; they hand the add to the album
    // service, and this call then finds the context gone and stays silent.
    if (callId.isEmpty()) {
        QMetaObject::invokeMethod(&m_manager, refused, Qt::QueuedConnection);
        return notifyId;
    }
    // uploadFilesByPackage may already have stored its own callback under this id; one context is
    // kept per id, so this one takes its place. m_callLock has been held throughout, so no answer
    // is handled in between.
    storeCallback(callId, [refused](bool ok, const QString &, const SorrelIpcResult &) {
        if (!ok)
            refused();
    });
    return notifyId;
}

void SorrelTransfers::onAlbumPhotoUploaded(const QString &userId, int taskState, qint64 fileId,
                                           const QString &localPath, const QString &flag)
{
    if (!flag.startsWith(albumUploadFlagPrefix()))
        return;
    const QString notifyId = flag.mid(albumUploadFlagPrefix().size());
    if (notifyId.isEmpty())
        return;
    // Taking the context claims the add. Each path below must store it again, pass it on under a
    // new id or report the failure, or the add would never be answered.
    QVariantMap context = m_manager.takeRequestContext(notifyId).toMap();
    if (context.value(kCacheType).toString() != kAlbumAddType)
        return;
    const QStringList files = context.value(QStringLiteral("files")).toStringList();
    QList<qint64> fileIds = context.value(QStringLiteral("fileIds")).value<QList<qint64>>();
    QVariantMap needUpload = context.value(kNeedUpload).toMap();
    const QString key = albumFileKey(localPath);
    // An unknown path means that the add can no longer be matched to its files, so it fails as a
    // whole. As its context is already gone, the remaining uploads find nothing and are ignored.
    if (fileIds.size() != files.size() || !needUpload.contains(key)) {
        failAlbumAdd(context, userId, QStringLiteral("inner error"));
        return;
    }
    // For files a and b, a ending as cloud file 42 gives ids {42, -1} with b still needed. If b
    // then fails, its place keeps -1 and the add goes on with {42, -1}.
    const int i = needUpload.take(key).toInt();
    if (fileId > 0 && taskState == transferevents::TaskSucceeded && i >= 0 && i < fileIds.size())
        fileIds[i] = fileId;
    context.insert(QStringLiteral("fileIds"), QVariant::fromValue(fileIds));
    if (!needUpload.isEmpty()) {
        context.insert(kNeedUpload, needUpload);
        m_manager.setRequestContext(notifyId, context);
        return;
    }
    const qint64 albumId = context.value(QStringLiteral("albumId")).toLongLong();
    // From here on the context serves the answer of the album request; it keeps notifyId, so the
    // final signal can carry the id the caller knows and not reqId.
    context.remove(kNeedUpload);
    // Stored before the post: the answer may come before this thread looks again.
    const QString reqId = newId();
    m_manager.setRequestContext(reqId, context);
    auto request = std::make_shared<Album_AddPhoto>();
    request->albumId = albumId;
    request->fileIds = fileIds;
    // An empty id means that no answer will follow, so the context stored just above has to be
    // removed and the add ended here.
    if (m_manager.postHttpRequest(request, QStringLiteral("Album_AddPhoto"), reqId).isEmpty()) {
        m_manager.takeRequestContext(reqId);
        failAlbumAdd(context, userId, QStringLiteral("inner error"));
    }
}

void SorrelTransfers::failAlbumAdd(const QVariantMap &context, const QString &userId,
                                   const QString &message)
{
    emit m_manager.albumAddLocalPhoto(
        false, context.value(QStringLiteral("notifyId")).toString(), message, userId,
        context.value(QStringLiteral("albumId")).toLongLong(),
        context.value(QStringLiteral("files")).toStringList(),
        context.value(QStringLiteral("fileIds")).value<QList<qint64>>());
}

// downloaded and localPaths are paired by position. With two ids and one path the pairing is lost
// and a path could be given to the wrong file, so consistent turns false and callers leave the
// lists unused.
SorrelTransfers::OnLandAnswer SorrelTransfers::readOnLandAnswer(const SorrelIpcResult &result)
{
    const auto &map = result.resultMap;
    OnLandAnswer answer;
    answer.downloaded = splitList(valueOf(map, "downloadedFileIds"));
    answer.localPaths = splitList(valueOf(map, "downloadFileLocalPaths"));
    answer.downloading = splitList(valueOf(map, "downloadingFileIds"));
    answer.errors = splitList(valueOf(map, "errorFileIds"));
    answer.consistent = answer.downloaded.size() == answer.localPaths.size();
    return answer;
}

// The receiver's slot gets the result either straight from the client's answer or, when files are
// still downloading, after the last of them or the timeout. An empty return means that no call was
// sent and the slot will not run.
QString SorrelTransfers::makeCloudFilesOnLand(const QStringList &fileIds, QObject *receiver,
                                              const QString &slot, int timeoutMs)
{
    QMutexLocker calls(&m_callLock);
    const QString userId = m_login.userId();
    if (userId.isEmpty() || fileIds.isEmpty())
        return {};
    const QString callId
        = send(QStringLiteral("makeCloudFilesOnLand"),
               { { "userId", utf8(userId) }, { "fileIds", utf8(joined(fileIds)) } });
    if (callId.isEmpty())
        return callId;
    const OnLandWait wait { callId, userId, fileIds, receiver, slot, timeoutMs };
    storeCallback(callId, [this, wait](bool ok, const QString &, const SorrelIpcResult &result) {
        onFilesOnLandResult(wait, ok, result);
    });
    return callId;
}

void SorrelTransfers::onFilesOnLandResult(const OnLandWait &wait, bool ok,
                                          const SorrelIpcResult &result)
{
    QList<CloudFileCacheInfo> infos;
    const OnLandAnswer answer = readOnLandAnswer(result);
    // The login is checked again because the user may have changed since the call; paths of the
    // earlier user are then not passed on.
    const bool usable
        = ok && !wait.userId.isEmpty() && wait.userId == m_login.userId() && answer.consistent;
    if (usable) {
        // States given to the receiver: 5 still downloading, 1 local path present, 3 no usable
        // copy, 2 timed out. Later results are appended, not replaced: with 8 downloading and 7
        // present the list is 8:5, 7:1, and after 8 arrives 8:5, 7:1, 8:1, so the last entry of an
        // id is the valid one.
        for (const QString &id : answer.downloading)
            infos.append({ id, QString(), 5 });
        for (int i = 0; i < answer.downloaded.size(); ++i) {
            const QString path = platform::sorrelcache::acceptedLocalPath(answer.localPaths.at(i));
            infos.append({ answer.downloaded.at(i), path, path.isEmpty() ? 3 : 1 });
        }
    }
    // An unusable answer is reported at once with the client's own ok and an empty list, so ok can
    // be true with no files.
    if (!usable || answer.downloading.isEmpty()) {
        tellReceiver(wait.receiver, wait.slot, wait.callId, ok, wait.userId, infos);
        return;
    }
    // Reuses the call id, which is free because the callback's context was taken before it ran. It
    // is stored before the file waits that refer to it by name.
    m_manager.setRequestContext(
        wait.callId,
        QVariantMap { { kCacheType, kOnLandType },
                      { QStringLiteral("userId"), wait.userId },
                      { kDownloading, answer.downloading },
                      { kCacheInfos, QVariant::fromValue(infos) },
                      { QStringLiteral("receiver"), QVariant::fromValue(wait.receiver) },
                      { QStringLiteral("slot"), wait.slot } });
    addFileWaits(answer.downloading, wait.callId);
    // With a timeout of zero or less no timer is started, and the wait lasts until the files end
    // or the call is cancelled.
    if (wait.timeoutMs > 0)
        QTimer::singleShot(wait.timeoutMs, &m_manager,
                           [this, wait] { onFilesOnLandTimeout(wait); });
}

// If the wait has finished or was cancelled, its context is gone and the timer does nothing.
// Otherwise the receiver gets what has arrived so far, plus state 2 for each file still missing,
// with ok true.
void SorrelTransfers::onFilesOnLandTimeout(const OnLandWait &wait)
{
    const QVariantMap context = m_manager.takeRequestContext(wait.callId).toMap();
    if (context.isEmpty() || !wait.receiver || wait.slot.isEmpty()
        || context.value(kCacheType).toString() != kOnLandType)
        return;
    QList<CloudFileCacheInfo> infos = context.value(kCacheInfos).value<QList<CloudFileCacheInfo>>();
    for (const QString &id : context.value(kDownloading).toStringList())
        infos.append({ id, QString(), 2 });
    tellReceiver(wait.receiver, wait.slot, wait.callId, true, wait.userId, infos);
}

bool SorrelTransfers::makeThumbnailsOnLand(const QList<CloudFileFlagInfo> &files)
{
    QMutexLocker calls(&m_callLock);
    const QString userId = m_login.userId();
    if (userId.isEmpty() || files.isEmpty())
        return false;
    QStringList ids;
    // Keeps the first record per file id. The records go along with the callback because the
    // client answers with bare ids, while the thumbnail signal is keyed by the whole record.
    QMap<qint64, CloudFileFlagInfo> requested;
    for (const CloudFileFlagInfo &file : files) {
        ids << QString::number(file.fileId);
        if (!requested.contains(file.fileId))
            requested.insert(file.fileId, file);
    }
    // The wait for files still downloading gets an id of its own, apart from the call id, since no
    // caller needs to know or cancel it.
    const QString waitId = newId();
    const QString callId = send(QStringLiteral("makeCloudFilesOnLand"),
                                { { "userId", utf8(userId) }, { "fileIds", utf8(joined(ids)) } });
    if (callId.isEmpty())
        return false;
    const QList<CloudFileFlagInfo> records = requested.values();
    storeCallback(
        callId,
        [this, userId, waitId, records](bool ok, const QString &, const SorrelIpcResult &result) {
            onThumbnailsOnLandResult(userId, waitId, records, ok, result);
        });
    return true;
}

void SorrelTransfers::onThumbnailsOnLandResult(const QString &userId, const QString &waitId,
                                               const QList<CloudFileFlagInfo> &requested, bool ok,
                                               const SorrelIpcResult &result)
{
    if (userId.isEmpty() || userId != m_login.userId())
        return;
    // A failed call brings none of its files: their cells would otherwise wait for good.
    if (!ok) {
        QMap<qint64, QString> errors;
        for (const CloudFileFlagInfo &record : requested)
            errors.insert(record.fileId, QString());
        emit m_manager.thumbnailError(errors);
        return;
    }
    const OnLandAnswer answer = readOnLandAnswer(result);
    if (!answer.consistent)
        return;
    // Files the client reports as failed and files whose local path was not accepted end in the
    // same error signal.
    QStringList failed = answer.errors;
    QMap<CloudFileFlagInfo, QString> arrived;
    for (int i = 0; i < answer.downloaded.size(); ++i) {
        const QString path = platform::sorrelcache::acceptedLocalPath(answer.localPaths.at(i));
        if (path.isEmpty()) {
            failed << answer.downloaded.at(i);
            continue;
        }
        // The time stays 0 only if the answer names a file that was not requested; otherwise the
        // matching request record replaces the whole key.
        CloudFileFlagInfo key { answer.downloaded.at(i).toLongLong(), 0 };
        for (const CloudFileFlagInfo &record : requested) {
            if (record.fileId == key.fileId)
                key = record;
        }
        arrived.insert(key, path);
    }
    const QMap<qint64, QString> errors = numericIds(failed);
    if (!errors.isEmpty())
        emit m_manager.thumbnailError(errors);
    if (!arrived.isEmpty())
        emit m_manager.thumbnailGetFromCloudFile(arrived);
    if (answer.downloading.isEmpty())
        return;
    // Holds no results, unlike a receiver's wait: thumbnails are signalled one by one as they
    // arrive, so only the ids still missing need keeping.
    m_manager.setRequestContext(waitId,
                                QVariantMap { { kCacheType, kThumbnailType },
                                              { QStringLiteral("userId"), userId },
                                              { kDownloading, answer.downloading } });
    addFileWaits(answer.downloading, waitId);
    QTimer::singleShot(kThumbnailWaitMs, &m_manager,
                       [this, waitId] { onThumbnailsOnLandTimeout(waitId); });
}

// Reports just the files still missing, as those that arrived were removed from the context. After
// the last one the context is gone, and the type check ends this quietly.
void SorrelTransfers::onThumbnailsOnLandTimeout(const QString &waitId)
{
    const QVariantMap context = m_manager.takeRequestContext(waitId).toMap();
    if (context.value(kCacheType).toString() != kThumbnailType)
        return;
    const QMap<qint64, QString> errors = numericIds(context.value(kDownloading).toStringList());
    if (!errors.isEmpty())
        emit m_manager.thumbnailError(errors);
}

// Adds one step between file and wait: each file id keeps the names of the waits that want it, and
// each name leads to a context. If waits A and B both want file 7, its list holds A and B, and one
// state event serves both.
void SorrelTransfers::addFileWaits(const QStringList &fileIds, const QString &waitName)
{
    for (const QString &id : fileIds) {
        const QString key = cloudFileCacheKey(id);
        QVariantMap waits = m_manager.takeRequestContext(key).toMap();
        QStringList names = waits.value(kMapNames).toStringList();
        names << waitName;
        waits.insert(kMapNames, names);
        m_manager.setRequestContext(key, waits);
    }
}

void SorrelTransfers::onSorrelFileStateChanged(const NotifyFileStateListArg &notice)
{
    for (const ovra::sorrel::CloudFileStateEntry &entry : notice.fileStateList) {
        // Only states that end a wait pass: 1 and 6 with a local copy, 5 and 13 without one. For
        // any other state the file's wait list must stay in place, so the entry is skipped before
        // anything is taken.
        if (entry.state != 1 && entry.state != 5 && entry.state != 6 && entry.state != 13)
            continue;
        const QString fileId = QString::fromStdString(entry.fileId);
        // Takes the whole list, so a later state of the same file does not reach these waits
        // again.
        const QVariantMap waits = m_manager.takeRequestContext(cloudFileCacheKey(fileId)).toMap();
        for (const QString &name : waits.value(kMapNames).toStringList()) {
            if (name.isEmpty())
                continue;
            // A wait that has timed out or was cancelled leaves its name in the list; its context
            // then comes back empty, matches neither type and is skipped.
            QVariantMap context = m_manager.takeRequestContext(name).toMap();
            const QString type = context.value(kCacheType).toString();
            if (type == kOnLandType)
                completeReceiverWait(name, context, entry);
            else if (type == kThumbnailType)
                completeThumbnailWait(name, context, entry);
        }
    }
}

void SorrelTransfers::completeReceiverWait(const QString &name, QVariantMap &context,
                                           const ovra::sorrel::CloudFileStateEntry &entry)
{
    const auto receiver = context.value(QStringLiteral("receiver")).value<QPointer<QObject>>();
    const QString slot = context.value(QStringLiteral("slot")).toString();
    const QString userId = context.value(QStringLiteral("userId")).toString();
    // Leaving without storing the context ends the wait: the receiver is gone or the user has
    // changed, so there is no one left to tell.
    if (!receiver || slot.isEmpty() || userId.isEmpty() || userId != m_login.userId())
        return;
    const QString fileId = QString::fromStdString(entry.fileId);
    QStringList downloading = context.value(kDownloading).toStringList();
    // The context was taken by the caller, so a file that is not part of this wait means putting
    // it back unchanged.
    if (!downloading.contains(fileId)) {
        m_manager.setRequestContext(name, context);
        return;
    }
    downloading.removeAll(fileId);
    const bool onLand = entry.state == 1 || entry.state == 6;
    const QString path = onLand
        ? platform::sorrelcache::acceptedLocalPath(QString::fromStdString(entry.localPath))
        : QString();
    QList<CloudFileCacheInfo> infos = context.value(kCacheInfos).value<QList<CloudFileCacheInfo>>();
    // A file reported as present still counts as 3 when its path is not accepted, so state 1
    // always comes with a path.
    infos.append({ fileId, path, onLand && !path.isEmpty() ? 1 : 3 });
    // The last file answers the receiver, and the context stays removed, which turns a timer still
    // running into a no-op.
    if (downloading.isEmpty()) {
        tellReceiver(receiver, slot, name, true, userId, infos);
        return;
    }
    context.insert(kDownloading, downloading);
    context.insert(kCacheInfos, QVariant::fromValue(infos));
    m_manager.setRequestContext(name, context);
}

// Signals this file at once and keeps the context only while others are missing. The time in the
// key comes from the state event, since the wait stores bare ids.
void SorrelTransfers::completeThumbnailWait(const QString &name, QVariantMap &context,
                                            const ovra::sorrel::CloudFileStateEntry &entry)
{
    const QString userId = context.value(QStringLiteral("userId")).toString();
    if (userId.isEmpty() || userId != m_login.userId())
        return;
    const QString fileId = QString::fromStdString(entry.fileId);
    QStringList downloading = context.value(kDownloading).toStringList();
    if (!downloading.contains(fileId)) {
        m_manager.setRequestContext(name, context);
        return;
    }
    downloading.removeAll(fileId);
    const bool onLand = entry.state == 1 || entry.state == 6;
    const QString path = onLand
        ? platform::sorrelcache::acceptedLocalPath(QString::fromStdString(entry.localPath))
        : QString();
    // A file that ended without a copy has no thumbnail to read.
    if (path.isEmpty())
        emit m_manager.thumbnailError({ { fileId.toLongLong(), QString() } });
    else
        emit m_manager.thumbnailGetFromCloudFile(
            { { CloudFileFlagInfo { fileId.toLongLong(), entry.mtime }, path } });
    if (downloading.isEmpty())
        return;
    context.insert(kDownloading, downloading);
    m_manager.setRequestContext(name, context);
}

// The receiver is a guarded pointer that turns null when the object is destroyed, and then nothing
// is sent. The slot is the bare method name and has to take (QString, bool, QString,
// QList<CloudFileCacheInfo>); it runs directly on the receiver's own thread and is queued from
// another.
void SorrelTransfers::tellReceiver(const QPointer<QObject> &receiver, const QString &slot,
                                   const QString &callId, bool ok, const QString &userId,
                                   const QList<CloudFileCacheInfo> &infos)
{
    if (!receiver || slot.isEmpty())
        return;
    QMetaObject::invokeMethod(receiver.data(), slot.toLatin1().constData(), Qt::AutoConnection,
                              Q_ARG(QString, callId), Q_ARG(bool, ok), Q_ARG(QString, userId),
                              Q_ARG(QList<CloudFileCacheInfo>, infos));
}
