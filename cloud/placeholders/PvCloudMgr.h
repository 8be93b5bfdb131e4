#pragma once

#include "cloud/manager/CloudAlbumService.h"

// Placeholder for the cloud manager until the cloud album service is built: there is no account
// service behind it, so its requests are accepted and never answered, and it sends no signal of
// its own.
class PvCloudMgr : public CloudAlbumService
{
    Q_OBJECT

public:
    explicit PvCloudMgr(QObject *parent = nullptr);

    // The application's manager, made on first use.
    static PvCloudMgr *instance();

    QString getCloudPhotos(qint64 offset, qint64 limit) override;
    QString requestAlbumPhotos(qint64 albumId, qint64 offset, qint64 limit) override;
    void requestCloudThumbnails(const QList<CloudFileFlagInfo> &files, bool useCache) override;
    void cancelCloudThumbnailRequests(const QList<qint64> &fileIds) override;
    void clearCloudThumbnailQueue() override;
    QString thumbnailCachePath(qint64 fileId) const override;
    void queueCheckFileUploaded(const QString &tag, const QStringList &files) override;
    void cancelCheckFileUploaded(const QStringList &files) override;
    void clearCheckFileUploadedQueue() override;
    QString albumLists(qint64 offset, qint64 limit) override;
    QString albumCreate(const QString &name) override;
    QString albumRename(qint64 albumId, const QString &name) override;
    QString albumDelete(qint64 albumId, bool deletePictures) override;
    void uploadLocalFiles(const QStringList &files) override;
    void notifyShowTransDetail() override;
    void openCloudFileBySorrel(qint64 fileId) override;
    void remove(const QList<qint64> &ids, bool isFile) override;
    QString albumRemovePhoto(qint64 albumId, const QList<qint64> &ids, bool deletePhoto) override;
    void downloadCloudFiles(const QList<qint64> &fileIds, const QString &folder) override;
    QString albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds) override;
    bool isAutoBackupFolder(const QString &path) override;
    int setAutoBackupFolder(const QString &folder, bool enable) override;
    QString albumAddLocalPhoto(qint64 albumId, const QStringList &files) override;
    QString makeCloudFilesOnLand(const QStringList &fileIds, QObject *receiver,
                                 const QString &slotName, int cacheType) override;
    void cancelIpcCall(const QString &callId) override;
};
