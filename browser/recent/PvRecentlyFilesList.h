#pragma once

#include "browser/recent/PvImageLoadFromDB.h"
#include "browser/recent/RecentListShowType.h"
#include "browser/recent/RecentPathList.h"

#include <QStringList>
#include <vector>

class RecentDayClock;
namespace platform {
struct FileTimes;
}

// The pictures handed over to the browser recently, each with the day it came last: kept in the
// table "RecentOpenList" and, once read, in three lists (today, the last 7 days, the last month),
// the most recent first.
class PvRecentlyFilesList : public PvImageLoadFromDB
{
    Q_OBJECT

public:
    // control is whoever emits updatePhotoByToken(QString) with the "|"-joined paths of a
    // hand-over.
    PvRecentlyFilesList(QObject *control, const QString &makerDataFolder,
                        const RecentDayClock &clock, QObject *parent = nullptr);

    void addFile(const QString &path);
    void loadFiles();
    QStringList todayFiles() const { return m_todayFiles.paths(); }
    QStringList weekFiles() const { return m_weekFiles.paths(); }
    QStringList monthFiles() const { return m_monthFiles.paths(); }
    bool isEmpty() const;
    void removeFile(const QString &path, RecentListShowType group);
    void renameFile(const QString &oldPath, const QString &newPath);

    // 0 today, 1 within the last 7 days (or after today), 2 within the last month, 3 older.
    int timeGroupOf(qint64 day) const;

public slots:
    void onUpdatePhotoByToken(const QString &paths);

private:
    struct StoredRow
    {
        QString path;
        qint64 day;
    };

    bool openStore();
    bool ensureRecentTable();
    bool prepareTable();
    bool writeRow(const QString &native, const platform::FileTimes &times);
    bool repairAfterFailedWrite();
    std::vector<StoredRow> readRows();
    bool isCurrent(const StoredRow &row) const;
    void deleteRows(const std::vector<StoredRow> &rows);
    RecentPathList *listOf(int group);

    const RecentDayClock &m_clock;
    RecentPathList m_todayFiles;
    RecentPathList m_weekFiles;
    RecentPathList m_monthFiles;
    bool m_loaded = false;
    // The table and its index are checked once per opening of the file, not per picture.
    bool m_tableReady = false;
};
