#pragma once

#include "cloud/manager/CloudAlbumService.h"
#include "cloud/manager/CloudClientHandover.h"
#include "cloud/manager/SorrelTransfers.h"
#include "foundation/services/CloudAlbumAgreement.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <memory>

class CommonHttpReq;
class HttpBatchDelete;
class HttpCheckFileUploadedQueue;
class HttpGetThumbnailQueue;
class KPhotoBackupMgr;
class LoginState;
class PSorrelIpcClient;
class QFileInfo;
class QNetworkReply;

// The one front of the cloud album service. Built on the GUI thread by the application object and
// moved by it to a thread of its own, where every request is sent and every answer dispatched:
// each album service request returns its id at once and ends in exactly one signal carrying
// that id, also when it fails.
class PvCloudMgr : public CloudAlbumService, public CloudAlbumAgreement
{
    Q_OBJECT

public:
    explicit PvCloudMgr(const LoginState &login, QObject *parent = nullptr);
    // Over the given gateway to the cloud client instead of the process's.
    PvCloudMgr(const LoginState &login, PSorrelIpcClient &ipc, QObject *parent = nullptr);
    ~PvCloudMgr() override;

    // The answers share their names with the requests.
    using CloudAlbumService::albumAddLocalPhoto;
    using CloudAlbumService::albumAddPhoto;
    using CloudAlbumService::albumRemovePhoto;

    // The application's manager while it lives, else null.
    static PvCloudMgr *instance();

    // Hands the request to the manager's thread under reqId, or a new id when reqId is empty;
    // the id, or empty when the hand-over failed (then nothing follows).
    QString postHttpRequest(const HttpReqIfPtr &req, const QString &reqName,
                            const QString &reqId = QString());
    void setRequestContext(const QString &id, const QVariant &context);
    // The context stored under id, removed; invalid when there is none.
    QVariant takeRequestContext(const QString &id);

    QString getCloudPhotos(qint64 offset, qint64 limit) override;
    QString requestAlbumPhotos(qint64 albumId, qint64 offset, qint64 limit) override;
    void requestCloudThumbnails(const QList<CloudFileFlagInfo> &files, bool useCache) override;
    void cancelCloudThumbnailRequests(const QList<qint64> &fileIds) override;
    void clearCloudThumbnailQueue() override;
    QString thumbnailCachePath(qint64 fileId) const override;
    // The uploaded check answers through checkFileUploadedFinish; without a queue (or after
    // setting none) nothing is checked. The queue's owner keeps it alive while it is set.
    void setCheckFileUploadedQueue(HttpCheckFileUploadedQueue *queue);
    void queueCheckFileUploaded(const QString &userId, const QStringList &files) override;
    void cancelCheckFileUploaded(const QStringList &files) override;
    void clearCheckFileUploadedQueue() override;
    QString albumLists(qint64 offset, qint64 limit) override;
    QString albumCreate(const QString &name) override;
    QString albumRename(qint64 albumId, const QString &name) override;
    QString albumDelete(qint64 albumId, bool deletePictures) override;
    void uploadLocalFiles(const QStringList &files) override;
    void notifyShowTransDetail() override;
    void openCloudFileBySorrel(qint64 fileId) override;
    void openCloudSpace() override;
    // Deletes through deleter while it is set (its owner keeps it alive); without one nothing is
    // deleted.
    void setCloudFileDeleter(const HttpBatchDelete *deleter);
    // Blocks the calling worker for the whole deletion; true when every file went.
    bool remove(const QList<qint64> &ids, bool isFile) override;
    QString albumRemovePhoto(qint64 albumId, const QList<qint64> &ids, bool deletePhoto) override;
    void downloadCloudFiles(const QList<CloudDownloadEntry> &entries,
                            const QString &folder) override;
    QString albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds) override;
    bool isAutoBackupFolder(const QString &path) override;
    int setAutoBackupFolder(const QString &folder, bool enable) override;
    QString albumAddLocalPhoto(qint64 albumId, const QStringList &files) override;
    QString makeCloudFilesOnLand(const QStringList &fileIds, QObject *receiver,
                                 const QString &slotName, int timeoutMs) override;
    void cancelIpcCall(const QString &callId) override;

    // The cloud-client calls behind the transfers: each returns its call id, empty when nothing
    // was sent.
    QString uploadFilesByPackage(const QStringList &localFiles, qint64 folderId,
                                 const QString &cloudSubPath, const QString &flag);
    QString downloadFilesByPackage(const QStringList &fileIds, const QStringList &fileNames,
                                   const QString &targetFolder, const QString &flag);
    QString cancelSubTaskByPackage(const QString &folder);
    // Local copies for thumbnails the service failed to deliver; true when the call was sent.
    bool makeThumbnailsOnLand(const QList<CloudFileFlagInfo> &files);

    // The enabled backup folder, in "/" form, that path lies in; empty when none.
    QString findBackupRoot(const QString &path) const;
    // The first enabled folder of folders, in key order, that holds path.
    static QString backupRootIn(const QMap<QString, bool> &folders, const QString &path);
    QString moveDeviceBackupPhotos(const QString &userId);
    // The name this computer's backup is known by to the service.
    static QString deviceDisplayName();

    UserAgreementState userAgreementState() const override;
    void historyBackupMove(const QString &userId, bool move) override;
    QString requestAlbumAgreeAdd();
    QString sendAlbumAgreeAdd(const QString &version, const QString &name, const QString &source);
    QString requestAlbumAgreeGet(const QString &version);

    // The logged-in user's folder of cached cloud thumbnails; empty while nobody is logged in.
    QString thumbnailFolder() const;
    // The automatic backup, for whoever builds the manager to hand it its folder services.
    KPhotoBackupMgr &backupManager() const { return *m_backupMgr; }

public slots:
    void onLogined();
    void onLogouted();
    void onGetThumbnailSuccess(const QString &userId,
                               const QMap<CloudFileFlagInfo, QByteArray> &thumbnails);
    void onGetThumbnailError(const QString &userId, const QMap<CloudFileFlagInfo, QString> &errors);
    void onAutoUploadTask(const QString &userId, const QString &folder, const QStringList &files);
    // Invoked by name by the cloud client's library for every call made here.
    void onSorrelIpcCallResult(bool ok, const QString &callId, const SorrelIpcResult &result);
    void onSorrelPackageEvent(const NotifyPackageEventArg &event);
    void onSorrelFileStateChanged(const NotifyFileStateListArg &notice);

private slots:
    void innerHttpRequest(const QString &reqId, const HttpReqIfPtr &req, const QString &reqName);
    void onHttpReqFinshed(const HttpRespBaseInfo &info, const HttpReqIfPtr &req,
                          const HttpResultIfPtr &result);

private:
    bool dispatchHttpResult(const HttpRespBaseInfo &info, const HttpReqIfPtr &req,
                            const HttpResultIfPtr &result);
    void onReplyFinished(QNetworkReply *reply, HttpRespBaseInfo info);
    void dispatchAgreeGet(const HttpRespBaseInfo &info, const HttpReqIfPtr &req,
                          const HttpResultIfPtr &result);
    void dispatchAgreeAdd(const HttpRespBaseInfo &info, const HttpReqIfPtr &req,
                          const HttpResultIfPtr &result);
    void dispatchAddPhoto(const HttpRespBaseInfo &info, const HttpReqIfPtr &req);
    void dispatchCloudPhotosInit(const HttpRespBaseInfo &info, const HttpReqIfPtr &req,
                                 const HttpResultIfPtr &result);
    void dispatchDeviceMove(const HttpRespBaseInfo &info, const HttpResultIfPtr &result);
    void startBackupHistoryUpdate(const QString &userId);
    static bool isCurrentCacheFile(const QFileInfo &cacheFile, qint64 mtime);

    const LoginState &m_login;
    CommonHttpReq *m_httpClient;
    KPhotoBackupMgr *m_backupMgr;
    mutable QMutex m_mutex;
    QString m_thumbnailFolder;
    QMap<QString, QVariant> m_requestContexts;
    CloudClientHandover m_handover;
    SorrelTransfers m_transfers;
    HttpCheckFileUploadedQueue *m_uploadedCheck = nullptr;
    const HttpBatchDelete *m_deleter = nullptr;
    const std::unique_ptr<HttpGetThumbnailQueue> m_thumbnailQueue;
};
