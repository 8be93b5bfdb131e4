/*
 * Implements the requests of the cloud service as stubs that keep no state and emit nothing.
 * Requests that return a string give an empty one, so a caller has no id to match an answer to,
 * and code that waits for an answer waits for good. A derived fake overrides just the requests its
 * test looks at.
 */
#pragma once

#include "cloud/manager/CloudAlbumService.h"

// A cloud album service that takes every request and never answers: for worlds that need a
// service but no cloud. Fakes that record or answer some requests override those.
class QuietCloudAlbumService : public CloudAlbumService
{
public:
    // The answers share their names with the requests overridden here.
    using CloudAlbumService::albumAddLocalPhoto;
    using CloudAlbumService::albumAddPhoto;
    using CloudAlbumService::albumRemovePhoto;

    QString getCloudPhotos(qint64, qint64) override { return {}; }
    QString requestAlbumPhotos(qint64, qint64, qint64) override { return {}; }
    void requestCloudThumbnails(const QList<CloudFileFlagInfo> &, bool) override { }
    void cancelCloudThumbnailRequests(const QList<qint64> &) override { }
    void clearCloudThumbnailQueue() override { }
    QString thumbnailCachePath(qint64) const override { return {}; }
    void queueCheckFileUploaded(const QString &, const QStringList &) override { }
    void cancelCheckFileUploaded(const QStringList &) override { }
    void clearCheckFileUploadedQueue() override { }
    QString albumLists(qint64, qint64) override { return {}; }
    QString albumCreate(const QString &) override { return {}; }
    QString albumRename(qint64, const QString &) override { return {}; }
    QString albumDelete(qint64, bool) override { return {}; }
    void uploadLocalFiles(const QStringList &) override { }
    void notifyShowTransDetail() override { }
    void openCloudFileBySorrel(qint64) override { }
    void openCloudSpace() override { }
    // True comes back although nothing is removed and no signal follows.
    bool remove(const QList<qint64> &, bool) override { return true; }
    // A derived fake that overrides this name, or one of the two add requests, hides the other
    // overloads again and needs its own using declaration to reach them through its own type.
    QString albumRemovePhoto(qint64, const QList<qint64> &, bool) override { return {}; }
    void downloadCloudFiles(const QList<CloudDownloadEntry> &, const QString &) override { }
    QString albumAddPhoto(qint64, const QList<qint64> &) override { return {}; }
    bool isAutoBackupFolder(const QString &) override { return false; }
    // Gives -1 for any folder and flag, and isAutoBackupFolder() goes on answering false
    // afterwards.
    int setAutoBackupFolder(const QString &, bool) override { return -1; }
    QString albumAddLocalPhoto(qint64, const QStringList &) override { return {}; }
    QString makeCloudFilesOnLand(const QStringList &, QObject *, const QString &, int) override
    {
        return {};
    }
    void cancelIpcCall(const QString &) override { }
};
