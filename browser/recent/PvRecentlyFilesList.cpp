#include "browser/recent/PvRecentlyFilesList.h"

#include "browser/recent/RecentDayClock.h"
#include "browser/recent/StoreKindLayout.h"
#include "foundation/core/LogFacade.h"
#include "foundation/core/SqliteStore.h"
#include "platform/files/FileTimes.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kTable = QStringLiteral("RecentOpenList");
const QString kPathCondition = QStringLiteral("imgPath = ?");
const QString kRowColumns = QStringLiteral("imgPath, showTime, createTime, modifyTime");

// The date as "yyyyMMdd" reads, without formatting it for every recorded picture.
quint64 dayNumber(const QDate &date)
{
    return quint64(date.year()) * 10000 + quint64(date.month()) * 100 + quint64(date.day());
}

} // namespace

PvRecentlyFilesList::PvRecentlyFilesList(QObject *control, const QString &makerDataFolder,
                                         const RecentDayClock &clock, QObject *parent)
    : PvImageLoadFromDB(StoreKindLayout::kRecentPictures, makerDataFolder, parent)
    , m_clock(clock)
{
    // Pictures are recorded on the GUI thread as they arrive: a commit must not wait for the
    // disk.
    store().useWriteAheadLog();
    if (control)
        connect(control, SIGNAL(updatePhotoByToken(QString)), this,
                SLOT(onUpdatePhotoByToken(QString)));
}

// A hand-over brings its pictures as one "|"-joined text; each is recorded in turn, so the
// last of them ends first in today's list.
void PvRecentlyFilesList::onUpdatePhotoByToken(const QString &paths)
{
    if (!openStore())
        return;
    for (const QString &path : paths.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        addFile(path);
}

bool PvRecentlyFilesList::openStore()
{
    if (!isOpened()) {
        m_tableReady = false;
        if (!createTable(kTable) || !isOpened())
            return false;
    }
    return ensureRecentTable();
}

bool PvRecentlyFilesList::ensureRecentTable()
{
    if (!m_tableReady)
        m_tableReady = prepareTable() || (repairAfterFailedWrite() && prepareTable());
    return m_tableReady;
}

// Files written before the index keep working: they gain it on their next opening. Without it
// every recording would read the whole table to find the picture's earlier row. False when the
// table cannot be asked for, or when the file turned out damaged.
bool PvRecentlyFilesList::prepareTable()
{
    bool exists = false;
    if (!store().tableExists(kTable, exists))
        return false;
    if (!exists)
        store().createTable(kTable,
                            QStringLiteral("imgPath VARCHAR(1024) NOT NULL DEFAULT '', "
                                           "showTime BIGINT NOT NULL DEFAULT 0, "
                                           "createTime BIGINT NOT NULL DEFAULT 0, "
                                           "modifyTime BIGINT NOT NULL DEFAULT 0"));
    return store().execWithRetry(QStringLiteral(
               "CREATE INDEX IF NOT EXISTS RecentOpenList_imgPath ON RecentOpenList (imgPath)"))
        || !store().lastWriteFoundDamage();
}

void PvRecentlyFilesList::addFile(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    // Recording the picture that is already first costs no database access.
    if (m_todayFiles.startsWith(native))
        return;
    if (!ensureRecentTable() || path.isEmpty())
        return;
    m_weekFiles.remove(native);
    m_monthFiles.remove(native);
    m_todayFiles.moveToFront(native);

    const platform::FileTimes times = platform::fileTimes(path);
    if (!writeRow(native, times) && repairAfterFailedWrite() && ensureRecentTable())
        writeRow(native, times);
}

// The earlier row and the new one go in one transaction: one commit per picture, and no moment
// at which the picture has no row.
bool PvRecentlyFilesList::writeRow(const QString &native, const platform::FileTimes &times)
{
    if (!store().beginTransaction())
        return false;
    const bool written = store().remove(kTable, kPathCondition, { native })
        && store().insert(
            kTable, kRowColumns,
            { native, qint64(dayNumber(m_clock.today())), times.created, times.modified });
    if (written && store().commitTransaction())
        return true;
    store().rollbackTransaction();
    return false;
}

// A file whose header went bad can still be read but never written again: it is started afresh,
// as opening does with a damaged file, so that recording goes on.
bool PvRecentlyFilesList::repairAfterFailedWrite()
{
    if (!store().lastWriteFoundDamage())
        return false;
    const bool repaired = store().recreateEmpty();
    logWriteFmt(2, "", 0, "PvRecentlyFilesList::repairAfterFailedWrite", "photo",
                repaired ? "db write found damage, recreated[path:%s]"
                         : "db write found damage, recreate fail[path:%s]",
                qUtf8Printable(path()), kLogEnd);
    m_tableReady = false;
    return repaired;
}

// The store opens here too, so last week's pictures show after a restart before any hand-over.
void PvRecentlyFilesList::loadFiles()
{
    openStore();
    if (!isOpened() || m_loaded)
        return;
    std::vector<StoredRow> stale;
    for (const StoredRow &row : readRows()) {
        if (!isCurrent(row)) {
            stale.push_back(row);
            continue;
        }
        listOf(timeGroupOf(row.day))->moveToFront(row.path);
    }
    deleteRows(stale);
    m_loaded = true;
}

// Every row in table order (the oldest recording first); the selection is stepped to its end
// before anything deletes from the table.
std::vector<PvRecentlyFilesList::StoredRow> PvRecentlyFilesList::readRows()
{
    std::vector<StoredRow> rows;
    int count = 0;
    if (!store().count(kTable, QString(), {}, count))
        return rows;
    SqliteQuery query;
    if (!store().select(kTable, query))
        return rows;
    for (int row = 0; row < count && !query.atEnd(); ++row, query.nextRow())
        rows.push_back({ QDir::toNativeSeparators(query.stringField(QStringLiteral("imgPath"))),
                         query.int64Field(QStringLiteral("showTime")) });
    return rows;
}

bool PvRecentlyFilesList::isCurrent(const StoredRow &row) const
{
    return !row.path.isEmpty() && QFileInfo(row.path).isFile() && timeGroupOf(row.day) <= 2;
}

// By path and day, so a fresh row of the same path stays.
void PvRecentlyFilesList::deleteRows(const std::vector<StoredRow> &rows)
{
    if (rows.empty() || !store().beginTransaction())
        return;
    for (const StoredRow &row : rows) {
        if (!store().remove(kTable, QStringLiteral("imgPath = ? AND showTime = ?"),
                            { row.path, row.day })) {
            store().rollbackTransaction();
            return;
        }
    }
    store().commitTransaction();
}

int PvRecentlyFilesList::timeGroupOf(qint64 day) const
{
    const QDate today = m_clock.today();
    const quint64 value = quint64(day);
    if (value == dayNumber(today))
        return RecentToday;
    if (value >= dayNumber(today.addDays(-7)))
        return RecentSevenDays;
    if (value >= dayNumber(today.addMonths(-1)))
        return RecentThisMonth;
    return 3;
}

RecentPathList *PvRecentlyFilesList::listOf(int group)
{
    switch (group) {
    case RecentToday:
        return &m_todayFiles;
    case RecentSevenDays:
        return &m_weekFiles;
    case RecentThisMonth:
        return &m_monthFiles;
    default:
        return nullptr;
    }
}

bool PvRecentlyFilesList::isEmpty() const
{
    return m_todayFiles.isEmpty() && m_weekFiles.isEmpty() && m_monthFiles.isEmpty();
}

void PvRecentlyFilesList::removeFile(const QString &path, RecentListShowType group)
{
    if (RecentPathList *list = listOf(group))
        list->remove(path);
}

void PvRecentlyFilesList::renameFile(const QString &oldPath, const QString &newPath)
{
    const QString oldNative = QDir::toNativeSeparators(oldPath);
    const QString newNative = QDir::toNativeSeparators(newPath);
    for (RecentPathList *list : { &m_todayFiles, &m_weekFiles, &m_monthFiles }) {
        if (list->rename(oldNative, newNative))
            break;
    }
    store().update(kTable, kPathCondition, kPathCondition, { newNative, oldNative });
}
