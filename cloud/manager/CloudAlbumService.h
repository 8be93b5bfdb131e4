#pragma once

#include "cloud/http/Album_Agree_Add_Result.h"
#include "cloud/http/Album_Lists_Result.h"
#include "cloud/http/Album_Photos_Result.h"
#include "cloud/http/CloudFileCacheInfo.h"
#include "cloud/http/CloudFileFlagInfo.h"
#include "cloud/http/Files_Lists_Result.h"
#include "cloud/http/HttpReqIf.h"
#include "cloud/http/HttpRespBaseInfo.h"
#include "cloud/transfer/CloudDownloadEntry.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// The cloud album service as the browser, the picture actions and the application see it: every
// request returns at once and is answered later by one signal, emitted on the thread the service
// lives on, so receivers on other threads get it queued. A request that returns an id answers with
// that id in the signal's HttpRespBaseInfo; an empty id means nothing was sent.
class CloudAlbumService : public QObject
{
    Q_OBJECT

public:
    explicit CloudAlbumService(QObject *parent = nullptr);
    ~CloudAlbumService() override;

    // The reply types that cross threads in queued signals; every service registers them.
    static void registerMetaTypes();

    // Answered by cloudPhotosGet and albumPhotos, whose reqId is the id returned here.
    virtual QString getCloudPhotos(qint64 offset, qint64 limit) = 0;
    virtual QString requestAlbumPhotos(qint64 albumId, qint64 offset, qint64 limit) = 0;

    virtual void requestCloudThumbnails(const QList<CloudFileFlagInfo> &files, bool useCache) = 0;
    virtual void cancelCloudThumbnailRequests(const QList<qint64> &fileIds) = 0;
    virtual void clearCloudThumbnailQueue() = 0;
    // Empty while no thumbnail folder is known.
    virtual QString thumbnailCachePath(qint64 fileId) const = 0;

    virtual void queueCheckFileUploaded(const QString &tag, const QStringList &files) = 0;
    virtual void cancelCheckFileUploaded(const QStringList &files) = 0;
    virtual void clearCheckFileUploadedQueue() = 0;

    // Answered by albumListGet, albumCreated, albumRenamed and albumDeleted.
    virtual QString albumLists(qint64 offset, qint64 limit) = 0;
    virtual QString albumCreate(const QString &name) = 0;
    virtual QString albumRename(qint64 albumId, const QString &name) = 0;
    virtual QString albumDelete(qint64 albumId, bool deletePictures) = 0;

    virtual void uploadLocalFiles(const QStringList &files) = 0;
    virtual void notifyShowTransDetail() = 0;
    virtual void openCloudFileBySorrel(qint64 fileId) = 0;
    // GUI thread only.
    virtual void openCloudSpace() = 0;
    // True when every file went; the files of a failed part stay in the cloud.
    virtual bool remove(const QList<qint64> &ids, bool isFile) = 0;
    virtual QString albumRemovePhoto(qint64 albumId, const QList<qint64> &ids, bool deletePhoto)
        = 0;
    // Into folder, under names made from the entries' names that are free there.
    virtual void downloadCloudFiles(const QList<CloudDownloadEntry> &entries, const QString &folder)
        = 0;
    virtual QString albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds) = 0;
    // The enabled flag of exactly this folder among the logged-in user's backup folders.
    virtual bool isAutoBackupFolder(const QString &path) = 0;
    // 0 when done; otherwise the backup's refusal code (-1 while nobody is logged in).
    virtual int setAutoBackupFolder(const QString &folder, bool enable) = 0;
    virtual QString albumAddLocalPhoto(qint64 albumId, const QStringList &files) = 0;
    // Asks the cloud client to bring the cloud files to the disk; once they are there the
    // receiver's slot of that name is invoked with (call id, ok, user id,
    // QList<CloudFileCacheInfo>); with a positive timeoutMs also when the files have not all
    // come by then. The call id, empty when no client call could be made.
    virtual QString makeCloudFilesOnLand(const QStringList &fileIds, QObject *receiver,
                                         const QString &slotName, int timeoutMs)
        = 0;
    virtual void cancelIpcCall(const QString &callId) = 0;

signals:
    void thumbnailGet(const QMap<CloudFileFlagInfo, QByteArray> &images);
    void thumbnailError(const QMap<qint64, QString> &errors);
    void thumbnailGet(const CloudFileFlagInfo &file, const QString &cachedPath);
    // A batch of that user's local pictures reached the cloud.
    void fileBatchUploadSuccess(const QString &userId, int count);
    void thumbnailGetFromCloudFile(const QMap<CloudFileFlagInfo, QString> &files);
    void fileUploadTaskState(const QString &tag, const QString &path, int state);
    void fileDownloadTaskState(const QString &tag, qint64 fileId, int state);
    void packageTaskState(const QString &tag, int state);
    void checkFileUploadedFinish(const QString &tag, const QMap<QString, bool> &uploadedByPath);
    // That user's backup folders of the old format were moved or discarded.
    void historyBackupMoveUpdate(const QString &userId);
    void dcTransCollect(const QString &action, const QString &type, int amount);
    // An answer of a request kind that no other signal carries.
    void httpReqFinished(const HttpRespBaseInfo &info, const HttpReqIfPtr &request,
                         const HttpResultIfPtr &result);
    void albumAgreeGet(const HttpRespBaseInfo &info, const QString &version, bool agreed);
    void albumAgreeAdd(const HttpRespBaseInfo &info, const QString &version,
                       const Album_Agree_Add_ResultPtr &result);
    // The stored consent may have changed: read it again.
    void albumAgreeStateChange();
    void albumListGet(const HttpRespBaseInfo &info, int state, const Album_Lists_ResultPtr &result);
    void albumCreated(const HttpRespBaseInfo &info, const QString &name);
    void albumDeleted(const HttpRespBaseInfo &info, qlonglong albumId);
    void albumRenamed(const HttpRespBaseInfo &info, qlonglong albumId, const QString &name);
    void albumPhotos(const HttpRespBaseInfo &info, qint64 albumId, qint64 offset,
                     const Album_Photos_ResultPtr &result);
    // The answers of the requests of the same names: the photos added to or removed from the album.
    void albumAddPhoto(const HttpRespBaseInfo &info, qlonglong albumId,
                       const QList<qint64> &fileIds);
    void albumRemovePhoto(const HttpRespBaseInfo &info, qlonglong albumId,
                          const QList<qint64> &fileIds);
    void albumInit(const HttpRespBaseInfo &info, int state);
    void cloudPhotoFilesLists(const HttpRespBaseInfo &info, qlonglong offset,
                              const Files_Lists_ResultPtr &result);
    // state 2 when the cloud's picture store was ready and result is the page from offset.
    void cloudPhotosGet(const HttpRespBaseInfo &info, int state, qint64 offset,
                        const Files_Lists_ResultPtr &result);
    // Pictures of the disk added to an album: who asked, what, and how it went.
    void albumAddLocalPhoto(bool success, const QString &notifyId, const QString &msg,
                            const QString &userId, qlonglong albumId, const QStringList &files,
                            const QList<qint64> &fileIds);
};
