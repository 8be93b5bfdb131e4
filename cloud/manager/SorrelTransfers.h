#pragma once

#include "cloud/http/CloudFileCacheInfo.h"
#include "cloud/http/CloudFileFlagInfo.h"
#include "cloud/ipc/SorrelRecords.h"
#include "cloud/manager/FuncSorrelIpcCallback.h"
#include "cloud/transfer/CloudDownloadEntry.h"

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <string>

class LoginState;
class PSorrelIpcClient;
class PvCloudMgr;

// The cloud manager's transfers through the cloud client: uploads, downloads, album adds that
// ride on uploads, and local copies of cloud files. Every call is one "sorrelIpcCall" whose
// answer reaches the manager's onSorrelIpcCallResult; what to do with it waits among the
// manager's request contexts, taken out and put back under its mutex, so an answer, a notice and
// a time-out never share one. The senders run on any thread; answers, notices and time-outs on
// the manager's. A sender holds the call lock from its call until it has stored what to do with
// the answer, and the answer waits for it: the answer can reach the manager's thread before the
// sender's thread stores anything.
class SorrelTransfers
{
public:
    SorrelTransfers(PvCloudMgr &manager, const LoginState &login, PSorrelIpcClient &ipc);

    // The call id; empty when nothing was sent.
    QString uploadFilesByPackage(const QStringList &localFiles, qint64 folderId,
                                 const QString &cloudSubPath, const QString &flag);
    void uploadLocalFiles(const QStringList &files);
    void onAutoUploadTask(const QString &userId, const QString &folder, const QStringList &files);
    void downloadCloudFiles(const QList<CloudDownloadEntry> &entries, const QString &targetFolder);
    QString downloadFilesByPackage(const QStringList &fileIds, const QStringList &fileNames,
                                   const QString &targetFolder, const QString &flag);
    QString cancelSubTaskByPackage(const QString &folder);
    void cancelIpcCall(const QString &callId);

    // The notify id the outcome signal will carry; empty when nobody is logged in or no files.
    QString albumAddLocalPhoto(qint64 albumId, const QStringList &files);
    QString makeCloudFilesOnLand(const QStringList &fileIds, QObject *receiver, const QString &slot,
                                 int timeoutMs);
    bool makeThumbnailsOnLand(const QList<CloudFileFlagInfo> &files);

    void onSorrelIpcCallResult(bool ok, const QString &callId, const SorrelIpcResult &result);
    void onSorrelPackageEvent(const NotifyPackageEventArg &event);
    void onSorrelFileStateChanged(const NotifyFileStateListArg &notice);
    // The batch of plain uploads ends with nothing to report (a cancel, a logout).
    void resetUploadBatch();

    // The cloud root of uploads, node type 7 for company accounts, else 1; each name is asked
    // once per process.
    QString cloudRoot() const;

private:
    struct SubtaskEvent
    {
        QString flag;
        QString status;
        QString errorCode;
        QString filePath;
        QString fileId;
        QString userId;
    };
    struct OnLandAnswer
    {
        QStringList downloaded;
        QStringList localPaths;
        QStringList downloading;
        QStringList errors;
        bool consistent = false;
    };
    struct OnLandWait
    {
        QString callId;
        QString userId;
        QStringList fileIds;
        QPointer<QObject> receiver;
        QString slot;
        int timeoutMs = 0;
    };

    QString send(const QString &method, const std::map<std::string, std::string> &args);
    void storeCallback(const QString &callId, const FuncSorrelIpcCallback &callback);
    std::map<std::string, std::string> packageArgs(const QString &flag) const;
    void failUnsendableUploads(const QStringList &files, const QString &flag);

    void onSubtaskStatus(const SubtaskEvent &event);
    void onSubtaskFinished(const SubtaskEvent &event);
    void onPackageStatus(const QString &userId, const QString &status);
    void updateUploadBatch(const QString &userId, const QStringList &files, bool finished,
                           bool succeeded = false);
    void onAlbumPhotoUploaded(const QString &userId, int taskState, qint64 fileId,
                              const QString &localPath, const QString &flag);
    void failAlbumAdd(const QVariantMap &context, const QString &userId, const QString &message);

    static OnLandAnswer readOnLandAnswer(const SorrelIpcResult &result);
    void onFilesOnLandResult(const OnLandWait &wait, bool ok, const SorrelIpcResult &result);
    void onFilesOnLandTimeout(const OnLandWait &wait);
    void onThumbnailsOnLandResult(const QString &userId, const QString &waitId,
                                  const QList<CloudFileFlagInfo> &requested, bool ok,
                                  const SorrelIpcResult &result);
    void onThumbnailsOnLandTimeout(const QString &waitId);
    void addFileWaits(const QStringList &fileIds, const QString &waitName);
    void completeReceiverWait(const QString &name, QVariantMap &context,
                              const ovra::sorrel::CloudFileStateEntry &entry);
    void completeThumbnailWait(const QString &name, QVariantMap &context,
                               const ovra::sorrel::CloudFileStateEntry &entry);
    static void tellReceiver(const QPointer<QObject> &receiver, const QString &slot,
                             const QString &callId, bool ok, const QString &userId,
                             const QList<CloudFileCacheInfo> &infos);

    PvCloudMgr &m_manager;
    const LoginState &m_login;
    PSorrelIpcClient &m_ipc;
    QMutex m_batchMutex;
    // Held again by the album add around the upload it makes.
    QRecursiveMutex m_callLock;
    int m_uploadBatchSucceeded = 0;
    QSet<QString> m_uploadBatchFiles;
};
