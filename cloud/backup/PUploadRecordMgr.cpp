#include "cloud/backup/PUploadRecordMgr.h"

#include "cloud/http/BatchCheckOnCloud.h"
#include "cloud/http/BatchCheckOnCloud_Result.h"
#include "cloud/http/HttpSyncClient.h"
#include "foundation/core/SqliteStore.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/settings/KAsyncTask.h"
#include "foundation/settings/PictureFileHelpers.h"
#include "platform/files/LocalAvailability.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThreadPool>
#include <QUuid>
#include <QVector>
#include <mutex>

namespace {

const QString kBackupTable = QStringLiteral("autobackup");
const QString kBackupColumns = QStringLiteral(
    "id INTEGER PRIMARY KEY AUTOINCREMENT,dir VARCHAR(1024) NOT NULL DEFAULT '',filename "
    "VARCHAR(1024) NOT NULL DEFAULT ''");
const QString kUploadTable = QStringLiteral("upload");
const QString kUploadColumns = QStringLiteral(
    "id INTEGER PRIMARY KEY AUTOINCREMENT,filepath VARCHAR(1024) NOT NULL DEFAULT '',fsha "
    "VARCHAR(20) NOT NULL DEFAULT ''");
constexpr int kSliceSize = 100;
constexpr int kFilesPerCheck = 5;
const QString kStoredResult = QStringLiteral("fileSha1Duplicated");

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// The indexes make each lookup condition a search instead of a scan; a failure leaves the
// table usable, only slower.
void ensureIndex(SqliteStore &store, const QString &table)
{
    if (table == kBackupTable)
        store.execWithRetry(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS autobackup_dir_filename ON autobackup(dir, filename)"));
    else
        store.execWithRetry(
            QStringLiteral("CREATE INDEX IF NOT EXISTS upload_filepath ON upload(filepath)"));
}

// The cleaned paths of one slice of files with their positions in it, and one condition per
// distinct non-empty path, joined with OR.
struct SliceKeys
{
    QHash<QString, QList<int>> positions;
    QStringList conditions;
    QVariantList values;

    QString condition() const { return conditions.join(QStringLiteral(" OR ")); }
};

template<typename AddCondition>
SliceKeys keysOfSlice(const QStringList &files, int start, int end, AddCondition addCondition)
{
    SliceKeys keys;
    for (int i = start; i < end; ++i) {
        const QString path = QDir::cleanPath(files.at(i));
        if (!path.isEmpty() && !keys.positions.contains(path))
            addCondition(path, keys);
        keys.positions[path] << i - start;
    }
    return keys;
}

// A batch of writes either lands as a whole or, when its commit fails, not at all.
template<typename Work> void inTransaction(SqliteStore &store, Work work)
{
    if (!store.beginTransaction())
        return;
    work();
    if (!store.commitTransaction())
        store.rollbackTransaction();
}

} // namespace

struct PUploadRecordMgr::CheckContext
{
    explicit CheckContext(const LoginState *login)
        : sync(login)
    {
    }

    HttpSyncClient sync;
    std::mutex mutex;
    PUploadRecordMgr *owner = nullptr;
};

PUploadRecordMgr::PUploadRecordMgr(const LoginState *login, QObject *parent)
    : UploadCheck(parent)
    , m_context(std::make_shared<CheckContext>(login))
{
    m_context->owner = this;
}

PUploadRecordMgr::~PUploadRecordMgr()
{
    std::lock_guard<std::mutex> lock(m_context->mutex);
    m_context->owner = nullptr;
}

QMutex &PUploadRecordMgr::backupMutex()
{
    static QMutex mutex;
    return mutex;
}

QMutex &PUploadRecordMgr::uploadCacheMutex()
{
    static QMutex mutex;
    return mutex;
}

QString PUploadRecordMgr::userFolder(const QString &userId)
{
    static const QRegularExpression folderName(QStringLiteral("^[0-9A-Za-z_-]+$"));
    const QString maker = makerAppDataDir();
    if (maker.isEmpty() || !folderName.match(userId).hasMatch())
        return QString();
    const QChar separator = QDir::separator();
    return maker + separator + QStringLiteral("zudidizor+") + separator + QStringLiteral("userInfo")
        + separator + userId + separator;
}

bool PUploadRecordMgr::openDb(SqliteStore &store, const QString &userId, bool create,
                              const QString &file, const QString &table, const QString &columns)
{
    const QString folder = userFolder(userId);
    if (folder.isEmpty())
        return false;
    if (create && !QDir().mkpath(folder))
        return false;
    const QString path = folder + file;
    if (!create && !QFileInfo::exists(path))
        return false;
    if (!store.open(path, create))
        return false;
    bool exists = false;
    if (!store.tableExists(table, exists) || !exists) {
        store.dropTable(table);
        store.createTable(table, columns);
    }
    ensureIndex(store, table);
    return true;
}

bool PUploadRecordMgr::openBackupDb(SqliteStore &store, const QString &userId, bool create)
{
    return openDb(store, userId, create, QStringLiteral("autobackup.db"), kBackupTable,
                  kBackupColumns);
}

bool PUploadRecordMgr::openUploadCacheDb(SqliteStore &store, const QString &userId, bool create)
{
    return openDb(store, userId, create, QStringLiteral("uploadcache.db"), kUploadTable,
                  kUploadColumns);
}

void PUploadRecordMgr::addBackupRecords(const QString &userId, const QStringList &files)
{
    if (userId.isEmpty() || files.isEmpty())
        return;
    QMutexLocker locker(&backupMutex());
    SqliteStore store;
    if (openBackupDb(store, userId, true))
        inTransaction(store, [&] { insertBackupRows(store, files); });
}

QList<bool> PUploadRecordMgr::backupRecordedFlags(const QString &userId, const QStringList &files)
{
    if (userId.isEmpty() || files.isEmpty())
        return {};
    QMutexLocker locker(&backupMutex());
    SqliteStore store;
    if (!openBackupDb(store, userId, true))
        return {};
    QList<bool> flags;
    for (int start = 0; start < files.size(); start += kSliceSize)
        flags += lookupBackupSlice(store, files, start, kSliceSize);
    return flags;
}

void PUploadRecordMgr::removeBackupRecordsOfFolder(const QString &userId, const QString &folder)
{
    if (userId.isEmpty() || folder.isEmpty())
        return;
    QMutexLocker locker(&backupMutex());
    SqliteStore store;
    if (openBackupDb(store, userId, false))
        store.remove(kBackupTable, QStringLiteral("dir = ?"), { QDir::cleanPath(folder) });
}

void PUploadRecordMgr::addUploadCacheRecords(const QString &userId, const QStringList &files)
{
    if (userId.isEmpty() || files.isEmpty())
        return;
    QMutexLocker locker(&uploadCacheMutex());
    SqliteStore store;
    if (openUploadCacheDb(store, userId, true))
        inTransaction(store, [&] { insertUploadCacheRows(store, files); });
}

void PUploadRecordMgr::removeUploadCacheRecords(const QString &userId, const QStringList &files)
{
    if (userId.isEmpty() || files.isEmpty())
        return;
    QMutexLocker locker(&uploadCacheMutex());
    SqliteStore store;
    if (openUploadCacheDb(store, userId, true))
        deleteUploadCacheRowsByPath(store, files);
}

QList<PUploadRecordMgr::UploadCacheHit>
PUploadRecordMgr::lookupUploadCache(const QString &userId, const QStringList &files)
{
    if (userId.isEmpty() || files.isEmpty())
        return {};
    QMutexLocker locker(&uploadCacheMutex());
    SqliteStore store;
    if (!openUploadCacheDb(store, userId, false))
        return {};
    return lookupUploadCacheAll(store, files);
}

QList<bool> PUploadRecordMgr::uploadCachedFlags(const QString &userId, const QStringList &files)
{
    QList<bool> flags;
    for (const UploadCacheHit &hit : lookupUploadCache(userId, files))
        flags << hit.found;
    return flags;
}

QList<bool> PUploadRecordMgr::lookupBackupSlice(SqliteStore &store, const QStringList &files,
                                                int start, int count)
{
    const int end = qMin(start + count, files.size());
    QList<bool> flags = QVector<bool>(qMax(0, end - start), false).toList();
    const SliceKeys keys
        = keysOfSlice(files, start, end, [](const QString &path, SliceKeys &slice) {
              const QFileInfo info(path);
              slice.conditions << QStringLiteral("(dir = ? AND filename = ?)");
              slice.values << info.absolutePath() << info.fileName();
          });
    SqliteQuery rows;
    if (keys.conditions.isEmpty()
        || !store.select(kBackupTable, rows, keys.condition(), keys.values))
        return flags;
    QList<int> emptyRows;
    for (; !rows.atEnd(); rows.nextRow()) {
        const QString dir = rows.stringField(QStringLiteral("dir"));
        const QString name = rows.stringField(QStringLiteral("filename"));
        if (dir.isEmpty() || name.isEmpty()) {
            emptyRows << rows.intField(QStringLiteral("id"));
            continue;
        }
        for (int position : keys.positions.value(QDir(dir).absoluteFilePath(name)))
            flags[position] = true;
    }
    deleteRowsById(store, kBackupTable, emptyRows);
    return flags;
}

QList<PUploadRecordMgr::UploadCacheHit>
PUploadRecordMgr::lookupUploadCacheAll(SqliteStore &store, const QStringList &files)
{
    QList<UploadCacheHit> hits;
    for (int start = 0; start < files.size(); start += kSliceSize)
        hits += lookupUploadCacheSlice(store, files, start, kSliceSize);
    return hits;
}

QList<PUploadRecordMgr::UploadCacheHit>
PUploadRecordMgr::lookupUploadCacheSlice(SqliteStore &store, const QStringList &files, int start,
                                         int count)
{
    const int end = qMin(start + count, files.size());
    QList<UploadCacheHit> hits = QVector<UploadCacheHit>(qMax(0, end - start)).toList();
    const SliceKeys keys
        = keysOfSlice(files, start, end, [](const QString &path, SliceKeys &slice) {
              slice.conditions << QStringLiteral("filepath = ?");
              slice.values << path;
          });
    SqliteQuery rows;
    if (keys.conditions.isEmpty()
        || !store.select(kUploadTable, rows, keys.condition(), keys.values))
        return hits;
    QList<int> emptyRows;
    for (; !rows.atEnd(); rows.nextRow()) {
        const QString path = rows.stringField(QStringLiteral("filepath"));
        const QString recorded = rows.stringField(QStringLiteral("fsha"));
        if (path.isEmpty() || recorded.isEmpty()) {
            emptyRows << rows.intField(QStringLiteral("id"));
            continue;
        }
        // A placeholder's content would be fetched by reading it, so it counts as not found.
        if (!keys.positions.contains(path) || !platform::isFileLocallyAvailable(path))
            continue;
        const QString current = MultiHelper::fileSha1Hex(path);
        if (current.isEmpty() || current != recorded)
            continue;
        for (int position : keys.positions.value(path))
            hits[position] = UploadCacheHit { true, current };
    }
    deleteRowsById(store, kUploadTable, emptyRows);
    return hits;
}

void PUploadRecordMgr::insertBackupRows(SqliteStore &store, const QStringList &files)
{
    for (const QString &file : files) {
        const QString path = QDir::cleanPath(file);
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        store.insert(kBackupTable, QStringLiteral("dir, filename"),
                     { info.absolutePath(), info.fileName() });
    }
}

void PUploadRecordMgr::insertUploadCacheRows(SqliteStore &store, const QStringList &files)
{
    deleteUploadCacheRowsByPath(store, files);
    // One file that cannot be recorded must not cost the records of the files after it.
    for (const QString &file : files) {
        const QString path = QDir::cleanPath(file);
        if (path.isEmpty() || !platform::isFileLocallyAvailable(path))
            continue;
        const QString sha = MultiHelper::fileSha1Hex(path);
        if (!sha.isEmpty())
            store.insert(kUploadTable, QStringLiteral("filepath, fsha"), { path, sha });
    }
}

void PUploadRecordMgr::deleteRowsById(SqliteStore &store, const QString &table,
                                      const QList<int> &ids)
{
    for (int start = 0; start < ids.size(); start += kSliceSize) {
        const QList<int> group = ids.mid(start, kSliceSize);
        QVariantList values;
        for (int id : group)
            values << id;
        store.remove(table, QStringLiteral("id IN (%1)").arg(placeholders(group.size())), values);
    }
}

void PUploadRecordMgr::deleteUploadCacheRowsByPath(SqliteStore &store, const QStringList &files)
{
    for (int start = 0; start < files.size(); start += kSliceSize) {
        const QStringList group = files.mid(start, kSliceSize);
        QVariantList values;
        for (const QString &file : group)
            values << QDir::cleanPath(file);
        store.remove(kUploadTable,
                     QStringLiteral("filepath IN (%1)").arg(placeholders(group.size())), values);
    }
}

QList<bool> PUploadRecordMgr::checkFilesOnCloud(const QString &userId, const QStringList &files)
{
    return askCloud(m_context->sync, userId, files);
}

QList<bool> PUploadRecordMgr::askCloud(HttpSyncClient &sync, const QString &userId,
                                       const QStringList &files)
{
    const QList<UploadCacheHit> hits = lookupUploadCache(userId, files);
    if (hits.size() != files.size())
        return {};
    QList<bool> result;
    QList<QPair<QString, QString>> infos;
    QHash<QString, QList<int>> positions;
    for (int i = 0; i < files.size(); ++i) {
        result << false;
        const QString name = QFileInfo(files.at(i)).fileName();
        if (!hits.at(i).found || hits.at(i).fsha.isEmpty() || name.isEmpty())
            continue;
        infos << qMakePair(name, hits.at(i).fsha);
        positions[hits.at(i).fsha] << i;
    }
    for (int start = 0; start < infos.size(); start += kFilesPerCheck) {
        auto request = std::make_shared<BatchCheckOnCloud>();
        request->files = infos.mid(start, kFilesPerCheck);
        HttpResultIfPtr answer;
        const QString error = sync.sendRequestSync(request, answer);
        const auto *checked = dynamic_cast<const BatchCheckOnCloud_Result *>(answer.get());
        if (!error.isEmpty() || !checked)
            break;
        for (const BatchCheckOnCloud_Item_Result &item : checked->items) {
            if (item.result != kStoredResult)
                continue;
            for (int i : positions.value(item.fsha)) {
                if (QFileInfo(files.at(i)).fileName().compare(item.fname, Qt::CaseInsensitive) == 0)
                    result[i] = true;
            }
        }
    }
    return result;
}

QString PUploadRecordMgr::checkUploadedAsync(const QString &userId, const QStringList &paths)
{
    if (userId.isEmpty() || paths.isEmpty())
        return QString();
    const QString taskId = QUuid::createUuid().toString(QUuid::Id128);
    const std::shared_ptr<CheckContext> context = m_context;
    QThreadPool::globalInstance()->start(
        new MultiHelper::KAsyncTask([context, taskId, userId, paths] {
            const QList<bool> flags = askCloud(context->sync, userId, paths);
            std::lock_guard<std::mutex> lock(context->mutex);
            PUploadRecordMgr *owner = context->owner;
            // Posted while the owner is known alive; a posted call dies with its receiver.
            if (owner)
                QMetaObject::invokeMethod(
                    owner,
                    [owner, taskId, userId, paths, flags] {
                        emit owner->fileUploaded(taskId, userId, paths, flags);
                    },
                    Qt::QueuedConnection);
        }),
        0);
    return taskId;
}
