#include "browser/recent/PvDbLoadTask.h"

#include "browser/recent/StoreKindLayout.h"
#include "foundation/core/LogFacade.h"
#include "foundation/core/SqliteStore.h"

#include <QFileInfo>
#include <cstdio>

namespace {

constexpr const char *kEnsureTable = "PvDbLoadTask::ensureTable";

// rename(2) replaces an earlier backup in one step, where QFile::rename refuses to.
bool replaceFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

PvDbLoadTask::PvDbLoadTask(const QString &path, SqliteStore &store, int storeKind, QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_store(store)
    , m_tableName(QFileInfo(path).completeBaseName())
    , m_storeKind(storeKind)
{
}

void PvDbLoadTask::setupColumns()
{
    const StoreKindLayout layout = StoreKindLayout::forKind(m_storeKind);
    if (!layout.table.isEmpty())
        m_tableName = layout.table;
    m_columns = layout.columns;
}

bool PvDbLoadTask::ensureTable()
{
    if (m_columns.isEmpty())
        return false;
    bool exists = false;
    if (!m_store.tableExists(m_tableName, exists))
        return false;
    if (exists) {
        if (findsEveryColumn())
            return true;
        if (!startFreshFile())
            return true;
    }
    m_store.createTable(m_tableName, m_columns.join(QStringLiteral(", ")));
    return true;
}

bool PvDbLoadTask::findsEveryColumn()
{
    for (const QString &column : qAsConst(m_columns)) {
        if (!m_store.hasColumn(m_tableName, column))
            return false;
    }
    return true;
}

// An older or foreign layout: its rows stay in the ".bak" file, and the store starts again in
// an empty file. False when there was no file to move (nothing is reopened then).
bool PvDbLoadTask::startFreshFile()
{
    m_store.close();
    logWriteFmt(2, "", 0, kEnsureTable, "photo", "db close for reopen", kLogEnd);
    if (!QFileInfo::exists(m_path))
        return false;
    if (!moveAside())
        logWriteFmt(2, "", 0, kEnsureTable, "photo", "db move aside fail[path:%s]",
                    qUtf8Printable(m_path), kLogEnd);
    if (m_store.open(m_path, true))
        logWriteFmt(2, "", 0, kEnsureTable, "photo", "db open success through autorepair[path:%s]",
                    qUtf8Printable(m_path), kLogEnd);
    else
        logWriteFmt(2, "", 0, kEnsureTable, "photo",
                    "db open still fail through autorepair[path:%s]", qUtf8Printable(m_path),
                    kLogEnd);
    return true;
}

// A journal or log left beside the file goes with it, so the fresh file never replays the old
// one's.
bool PvDbLoadTask::moveAside()
{
    for (const QString &suffix : { QStringLiteral("-journal"), QStringLiteral("-wal") }) {
        if (QFileInfo::exists(m_path + suffix))
            replaceFile(m_path + suffix, m_path + QStringLiteral(".bak") + suffix);
    }
    return replaceFile(m_path, m_path + QStringLiteral(".bak"));
}

void PvDbLoadTask::run()
{
    emit loadFinished(ensureTable());
}
