#include "browser/recent/PvRecentlyFilesList.h"

#include "browser/recent/RecentDayClock.h"
#include "browser/recent/StoreKindLayout.h"
#include "foundation/core/SqliteStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kTable = QStringLiteral("RecentOpenList");

quint64 dayNumber(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toULongLong();
}

qint64 millisecondsOrZero(const QDateTime &time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

// Not every file system keeps a birth time; the last status change is the nearest it has.
qint64 createTimeOf(const QFileInfo &info)
{
    const QDateTime born = info.birthTime();
    return millisecondsOrZero(born.isValid() ? born : info.metadataChangeTime());
}

} // namespace

PvRecentlyFilesList::PvRecentlyFilesList(QObject *control, const QString &makerDataFolder,
                                         const RecentDayClock &clock, QObject *parent)
    : PvImageLoadFromDB(StoreKindLayout::kRecentPictures, makerDataFolder, parent)
    , m_clock(clock)
{
    if (control)
        connect(control, SIGNAL(updatePhotoByToken(QString)), this,
                SLOT(onUpdatePhotoByToken(QString)));
}

// A hand-over brings its pictures as one "|"-joined text; each is recorded in turn, so the
// last of them ends first in today's list.
void PvRecentlyFilesList::onUpdatePhotoByToken(const QString &paths)
{
    if (!isOpened() && (!createTable(kTable) || !isOpened()))
        return;
    for (const QString &path : paths.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        addFile(path);
}

bool PvRecentlyFilesList::ensureRecentTable()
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
    return true;
}

void PvRecentlyFilesList::addFile(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    // Recording the picture that is already first costs no database access.
    if (!m_todayFiles.isEmpty() && m_todayFiles.first() == native)
        return;
    if (!ensureRecentTable() || path.isEmpty())
        return;
    m_todayFiles.removeOne(native);
    m_weekFiles.removeOne(native);
    m_monthFiles.removeOne(native);
    m_todayFiles.prepend(native);

    const QFileInfo info(path);
    store().remove(kTable, QStringLiteral("imgPath = ?"), { native });
    store().insert(kTable, QStringLiteral("imgPath, showTime, createTime, modifyTime"),
                   { native, qint64(dayNumber(m_clock.today())), createTimeOf(info),
                     millisecondsOrZero(info.lastModified()) });
}

// The store opens here too, so last week's pictures show after a restart before any hand-over.
void PvRecentlyFilesList::loadFiles()
{
    if (!isOpened())
        createTable(kTable);
    if (!isOpened() || m_loaded)
        return;
    std::vector<StoredRow> stale;
    for (const StoredRow &row : readRows()) {
        if (!isCurrent(row)) {
            stale.push_back(row);
            continue;
        }
        QStringList *list = listOf(timeGroupOf(row.day));
        list->removeOne(row.path);
        list->prepend(row.path);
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

QStringList *PvRecentlyFilesList::listOf(int group)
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
    if (QStringList *list = listOf(group))
        list->removeOne(path);
}

void PvRecentlyFilesList::renameFile(const QString &oldPath, const QString &newPath)
{
    const QString oldNative = QDir::toNativeSeparators(oldPath);
    const QString newNative = QDir::toNativeSeparators(newPath);
    for (QStringList *list : { &m_todayFiles, &m_weekFiles, &m_monthFiles }) {
        const int at = list->indexOf(oldNative);
        if (at >= 0) {
            (*list)[at] = newNative;
            break;
        }
    }
    store().update(kTable, QStringLiteral("imgPath = ?"), QStringLiteral("imgPath = ?"),
                   { newNative, oldNative });
}
