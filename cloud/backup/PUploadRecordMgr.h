#pragma once

#include "foundation/services/UploadCheck.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class HttpSyncClient;
class LoginState;
class QMutex;
class SqliteStore;

// What was sent to the cloud, per user, in two small databases below the maker's data folder:
// the automatic backup's records ("autobackup.db") and the upload cache ("uploadcache.db", each
// uploaded file with the SHA-1 its content had). The store operations are static and may be
// called from any thread; each database is used by one operation at a time under its own lock.
//
// The object answers which files are in the cloud: checkFilesOnCloud blocks its caller for the
// album service's answers; checkUploadedAsync runs it on the global pool and reports through
// fileUploaded on the object's thread.
class PUploadRecordMgr : public UploadCheck
{
    Q_OBJECT

public:
    struct UploadCacheHit
    {
        bool found = false;
        QString fsha;
    };

    // login: the user whose session signs the checks.
    explicit PUploadRecordMgr(const LoginState *login, QObject *parent = nullptr);
    ~PUploadRecordMgr() override;

    static void addBackupRecords(const QString &userId, const QStringList &files);
    static QList<bool> backupRecordedFlags(const QString &userId, const QStringList &files);
    static void removeBackupRecordsOfFolder(const QString &userId, const QString &folder);
    static void addUploadCacheRecords(const QString &userId, const QStringList &files);
    static void removeUploadCacheRecords(const QString &userId, const QStringList &files);
    static QList<UploadCacheHit> lookupUploadCache(const QString &userId, const QStringList &files);

    // The folder of the user's databases; empty for an id that cannot name a folder.
    static QString userFolder(const QString &userId);

    QList<bool> checkFilesOnCloud(const QString &userId, const QStringList &files) override;
    QString checkUploadedAsync(const QString &userId, const QStringList &paths) override;
    // The found flags of lookupUploadCache.
    QList<bool> uploadCachedFlags(const QString &userId, const QStringList &files) override;

private:
    static QMutex &backupMutex();
    static QMutex &uploadCacheMutex();
    static bool openBackupDb(SqliteStore &store, const QString &userId, bool create);
    static bool openUploadCacheDb(SqliteStore &store, const QString &userId, bool create);
    static bool openDb(SqliteStore &store, const QString &userId, bool create, const QString &file,
                       const QString &table, const QString &columns);
    static QList<bool> lookupBackupSlice(SqliteStore &store, const QStringList &files, int start,
                                         int count);
    static QList<UploadCacheHit> lookupUploadCacheAll(SqliteStore &store, const QStringList &files);
    static QList<UploadCacheHit>
    lookupUploadCacheSlice(SqliteStore &store, const QStringList &files, int start, int count);
    static void insertBackupRows(SqliteStore &store, const QStringList &files);
    static void insertUploadCacheRows(SqliteStore &store, const QStringList &files);
    static void deleteRowsById(SqliteStore &store, const QString &table, const QList<int> &ids);
    static void deleteUploadCacheRowsByPath(SqliteStore &store, const QStringList &files);
    static QList<bool> askCloud(HttpSyncClient &sync, const QString &userId,
                                const QStringList &files);

    struct CheckContext;
    // Shared with the pool tasks, which may outlive the object by one call.
    std::shared_ptr<CheckContext> m_context;
};
