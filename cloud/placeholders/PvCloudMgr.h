#pragma once

#include "cloud/http/Album_Lists_Result.h"
#include "cloud/http/Album_Photos_Result.h"
#include "cloud/http/CloudFileCacheInfo.h"
#include "cloud/http/CloudFileFlagInfo.h"
#include "cloud/http/Files_Lists_Result.h"
#include "cloud/http/HttpRespBaseInfo.h"
#include "cloud/manager/CloudClientHandover.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// Placeholder for the cloud manager until the cloud album service is built: there is no account
// service behind it, so its requests are accepted and never answered, and it sends no signal of
// its own. Only the hand-overs to the cloud client (opening a cloud file, the transfer window,
// the cloud-space page) are real. The requests are virtual so that tests can record them and answer
// from the thread the manager was moved to, as the real manager answers from its own thread.
class PvCloudMgr : public QObject
{
    Q_OBJECT

public:
    explicit PvCloudMgr(QObject *parent = nullptr);

    // The application's manager, made on first use.
    static PvCloudMgr *instance();
    // The reply types that cross threads in queued signals; the constructor registers them.
    static void registerMetaTypes();

    virtual QString getCloudPhotos(qint64 offset, qint64 limit);
    virtual QString requestAlbumPhotos(qint64 albumId, qint64 offset, qint64 limit);

    virtual void requestCloudThumbnails(const QList<CloudFileFlagInfo> &files, bool useCache);
    virtual void cancelCloudThumbnailRequests(const QList<qint64> &fileIds);
    virtual void clearCloudThumbnailQueue();
    // Empty while no thumbnail folder is known (always, here).
    virtual QString thumbnailCachePath(qint64 fileId) const;

    virtual void queueCheckFileUploaded(const QString &tag, const QStringList &files);
    virtual void cancelCheckFileUploaded(const QStringList &files);
    virtual void clearCheckFileUploadedQueue();

    // The album calls answer with albumListGet, albumCreated, albumRenamed and albumDeleted.
    virtual void albumLists(qint64 offset, qint64 limit);
    virtual void albumCreate(const QString &name);
    virtual void albumRename(qint64 albumId, const QString &name);
    virtual void albumDelete(qint64 albumId, bool deletePictures);

    virtual void uploadLocalFiles(const QStringList &files);
    virtual void notifyShowTransDetail();
    virtual void openCloudFileBySorrel(qint64 fileId);
    virtual void openCloudSpace();
    // The right-click menus' requests; the answer of albumRemovePhoto is its request tag.
    virtual void remove(const QList<qint64> &ids, bool isFile);
    virtual QString albumRemovePhoto(qint64 albumId, const QList<qint64> &ids, bool deletePhoto);
    virtual void downloadCloudFiles(const QList<qint64> &fileIds, const QString &folder);
    // The request's id text; the outcome would come through the album signals.
    virtual QString albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds);
    // No backup folders are kept: none is one, and switching one fails.
    virtual bool isAutoBackupFolder(const QString &path);
    virtual int setAutoBackupFolder(const QString &folder, bool enable);
    virtual QString albumAddLocalPhoto(qint64 albumId, const QStringList &files);
    // Asks the cloud client to bring the cloud files to the disk; once they are there the
    // receiver's slot of that name is invoked with (call id, ok, user id,
    // QList<CloudFileCacheInfo>). The call id, empty when no client call could be made (always,
    // here).
    virtual QString makeCloudFilesOnLand(const QStringList &fileIds, QObject *receiver,
                                         const QString &slotName, int cacheType);
    virtual void cancelIpcCall(const QString &callId);

signals:
    // A batch of that user's local pictures reached the cloud.
    void fileBatchUploadSuccess(const QString &userId, int count);
    void cloudPhotosGet(const HttpRespBaseInfo &info, int state, qint64 offset,
                        const Files_Lists_ResultPtr &result);
    void albumPhotos(const HttpRespBaseInfo &info, qint64 albumId, qint64 offset,
                     const Album_Photos_ResultPtr &result);
    void albumListGet(const HttpRespBaseInfo &info, int state, const Album_Lists_ResultPtr &result);
    void albumCreated(const HttpRespBaseInfo &info, const QString &name);
    void albumDeleted(const HttpRespBaseInfo &info, qlonglong albumId);
    void albumRenamed(const HttpRespBaseInfo &info, qlonglong albumId, const QString &name);
    // The answers of the requests of the same names: the photos added to or removed from the album.
    void albumAddPhoto(const HttpRespBaseInfo &info, qlonglong albumId,
                       const QList<qint64> &fileIds);
    void albumRemovePhoto(const HttpRespBaseInfo &info, qlonglong albumId,
                          const QList<qint64> &fileIds);
    void checkFileUploadedFinish(const QString &tag, const QMap<QString, bool> &uploadedByPath);
    void packageTaskState(const QString &tag, int state);
    void fileUploadTaskState(const QString &tag, const QString &path, int state);
    void fileDownloadTaskState(const QString &tag, qint64 fileId, int state);
    void thumbnailGet(const QMap<CloudFileFlagInfo, QByteArray> &images);
    void thumbnailGet(const CloudFileFlagInfo &file, const QString &cachedPath);
    void thumbnailError(const QMap<qint64, QString> &errors);
    void thumbnailGetFromCloudFile(const QMap<CloudFileFlagInfo, QString> &files);
    void dcTransCollect(const QString &action, const QString &type, int amount);

private:
    CloudClientHandover m_handover;
};
