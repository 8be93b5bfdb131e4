/*
 * Opens one store file on demand and has its table checked. createTable builds the path, hashing
 * the name where the store kind asks for it, makes the folder, opens the store and runs a load
 * task on the calling thread. makeLoadTask gives the same task to callers that want the pool, and
 * onDbLoadFinished can take its outcome. Once m_opened is true, further createTable calls do
 * nothing.
 */
#include "browser/recent/PvImageLoadFromDB.h"

#include "browser/recent/PvDbLoadTask.h"
#include "browser/recent/StoreKindLayout.h"
#include "foundation/core/LogFacade.h"
#include "foundation/core/SqliteStore.h"

#include <QCryptographicHash>
#include <QDir>

namespace {

constexpr const char *kCreateTable = "PvImageLoadFromDB::createTable";

} // namespace

PvImageLoadFromDB::PvImageLoadFromDB(int kind, const QString &makerDataFolder, QObject *parent)
    : QObject(parent)
    , m_store(std::make_unique<SqliteStore>())
    , m_storeKind(kind)
    , m_makerDataFolder(makerDataFolder)
{
    m_threadPool.setMaxThreadCount(4);
}

PvImageLoadFromDB::~PvImageLoadFromDB()
{
    // Tasks on the pool hold a reference to the store, so they must end before it is closed and
    // destroyed.
    m_threadPool.waitForDone();
    logWriteFmt(2, "", 0, "PvImageLoadFromDB::~PvImageLoadFromDB", "photo", "db close", kLogEnd);
    m_store->close();
}

QString PvImageLoadFromDB::hashedStoreName(const QString &name)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString PvImageLoadFromDB::storeFilePath(const QString &name) const
{
    const QString fileName
        = StoreKindLayout::forKind(m_storeKind).hashesFileName ? hashedStoreName(name) : name;
    return QDir::toNativeSeparators(m_makerDataFolder + QStringLiteral("/zudidizor+/photo_recent/")
                                    + fileName + QStringLiteral(".dat"));
}

bool PvImageLoadFromDB::createTable(const QString &name)
{
    // The first successful open fixes the path: a later call with another name still returns true
    // and changes nothing.
    if (m_opened)
        return true;
    // Without the data folder the file would land at the file system's root.
    const bool hasFolder = !m_makerDataFolder.isEmpty();
    m_path = hasFolder ? storeFilePath(name) : QString();
    if (hasFolder)
        QDir().mkpath(QFileInfo(m_path).path());
    // Repair on open: a damaged file is started afresh instead of stopping recording for good.
    if (!hasFolder || !m_store->open(m_path, true)) {
        logWriteFmt(2, "", 0, kCreateTable, "photo", "db open fail[path:%s]",
                    qUtf8Printable(m_path), kLogEnd);
        return false;
    }
    logWriteFmt(2, "", 0, kCreateTable, "photo", "db open success[path:%s]", qUtf8Printable(m_path),
                kLogEnd);
    PvDbLoadTask *task = makeLoadTask();
    task->ensureTable();
    task->deleteLater();
    m_opened = true;
    return true;
}

PvDbLoadTask *PvImageLoadFromDB::makeLoadTask()
{
    auto *task = new PvDbLoadTask(m_path, *m_store, m_storeKind, this);
    // This object owns the task, also while a pool runs it.
    task->setAutoDelete(false);
    // Must come before ensureTable, which gives up when the column list is empty.
    task->setupColumns();
    return task;
}

void PvImageLoadFromDB::onDbLoadFinished(bool ok)
{
    m_opened = ok;
}
