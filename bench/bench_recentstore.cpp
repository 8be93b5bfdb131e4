// Recording N pictures one at a time through the recent-pictures store, against a raw sqlite3
// loop running the same statements (prepared once, one transaction per picture, the same journal
// mode) on the same pictures, alternated in one run; medians of 7.
//
// Usage: bench_recentstore [--pictures N]   (N = 10000 by default; N/10 is timed as well)
// Last line: "ratio R growth G": store over raw at N, and the store's cost per picture at N over
// its cost at N/10.

#include "browser/recent/PvRecentlyFilesList.h"
#include "browser/recent/SystemDayClock.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace {

// An odd number, so the median is a run that really happened: the fourth of seven after sorting.
constexpr int kRuns = 7;

QStringList makePictures(const QString &folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(i);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("picture");
        paths.append(path);
    }
    return paths;
}

// Called before each store run, so that no run starts with the rows of the one before. A folder
// that does not exist yet does no harm.
void removeStoreFiles(const QString &folder)
{
    QDir(folder + QStringLiteral("/zudidizor+")).removeRecursively();
}

// The timer starts after the store is constructed and is read before it is destroyed, so only the
// recording calls count. rawSeconds draws the same line around its loop.
double storeSeconds(const QString &dataFolder, const QStringList &pictures)
{
    removeStoreFiles(dataFolder);
    SystemDayClock clock;
    PvRecentlyFilesList store(nullptr, dataFolder, clock);
    QElapsedTimer timer;
    timer.start();
    for (const QString &picture : pictures)
        store.onUpdatePhotoByToken(picture);
    return timer.nsecsElapsed() / 1e9;
}

// The persistent flag tells SQLite that the statement will be kept and reused many times. A failed
// prepare yields null; the caller finalizes what it gets.
sqlite3_stmt *prepared(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return statement;
}

// For statements that return no rows, SQLITE_DONE is the only success. A failure is printed and
// the run goes on. The reset makes the statement ready for the next picture; it keeps the old
// bindings, which the loop overwrites before each use.
void step(sqlite3_stmt *statement)
{
    if (sqlite3_step(statement) != SQLITE_DONE)
        std::fprintf(stderr, "raw statement failed\n");
    sqlite3_reset(statement);
}

double rawSeconds(const QString &folder, const QStringList &pictures)
{
    const QString path = folder + QStringLiteral("/raw.dat");
    // WAL mode keeps side files next to the database. They go together with it, and CREATE TABLE
    // below needs a database without that table.
    for (const char *suffix : { "", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // The index lets each DELETE find its path without scanning the table; otherwise the cost per
    // picture would grow with the rows already stored.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE RecentOpenList (imgPath, showTime, createTime, modifyTime);"
                 "CREATE INDEX RecentOpenList_imgPath ON RecentOpenList (imgPath);",
                 nullptr, nullptr, nullptr);
    // Prepared only now, since SQLite resolves table names while preparing and the table must
    // exist.
    sqlite3_stmt *begin = prepared(db, "BEGIN TRANSACTION;");
    sqlite3_stmt *remove = prepared(db, "DELETE FROM RecentOpenList WHERE imgPath = ?");
    sqlite3_stmt *insert
        = prepared(db,
                   "INSERT INTO RecentOpenList (imgPath, showTime, createTime, modifyTime) "
                   "VALUES (?,?,?,?)");
    sqlite3_stmt *commit = prepared(db, "COMMIT TRANSACTION;");
    // The day becomes one integer, year * 10000 + month * 100 + day, worked out once outside the
    // timed loop.
    const qint64 day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLongLong();
    QElapsedTimer timer;
    timer.start();
    for (const QString &picture : pictures) {
        const QString native = QDir::toNativeSeparators(picture);
        const void *text = native.utf16();
        // SQLite wants the length in bytes, not characters: a path of 20 UTF-16 units gives 40.
        const int bytes = int(native.size() * sizeof(char16_t));
        step(begin);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the binding may outlive native, which
        // ends with this pass.
        sqlite3_bind_text16(remove, 1, text, bytes, SQLITE_TRANSIENT);
        step(remove);
        sqlite3_bind_text16(insert, 1, text, bytes, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, day);
        sqlite3_bind_int64(insert, 3, 0);
        sqlite3_bind_int64(insert, 4, 0);
        step(insert);
        step(commit);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Every statement must be finalized first, because sqlite3_close refuses a connection that
    // still has open ones.
    for (sqlite3_stmt *statement : { begin, remove, insert, commit })
        sqlite3_finalize(statement);
    sqlite3_close(db);
    return seconds;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; an even
// count would give the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures
{
    double store;
    double raw;
};

Figures measure(const QString &folder, int count)
{
    QTemporaryDir pictureFolder(folder + QStringLiteral("/pictures-XXXXXX"));
    const QStringList pictures = makePictures(pictureFolder.path(), count);
    std::vector<double> store;
    std::vector<double> raw;
    // Alternating the two sides spreads slow changes in the machine's load over both, instead of
    // charging them to one.
    for (int run = 0; run < kRuns; ++run) {
        store.push_back(storeSeconds(folder, pictures));
        raw.push_back(rawSeconds(folder, pictures));
    }
    const Figures figures { median(store), median(raw) };
    std::printf("%6d pictures: store %8.1f ms (%6.1f us each)  raw %8.1f ms (%6.1f us each)  "
                "store/raw %.2f\n",
                count, figures.store * 1e3, figures.store * 1e6 / count, figures.raw * 1e3,
                figures.raw * 1e6 / count, figures.store / figures.raw);
    return figures;
}

int pictureCount(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        // At least 10, so that the smaller run of count / 10 has a picture and the growth never
        // divides by zero. Text that is no number reads as 0 and becomes 10; an option without a
        // value is ignored.
        if (std::strcmp(argv[i], "--pictures") == 0)
            return std::max(10, std::atoi(argv[i + 1]));
    }
    return 10000;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int count = pictureCount(argc, argv);
    QTemporaryDir folder;
    const Figures small = measure(folder.path(), count / 10);
    const Figures large = measure(folder.path(), count);
    // Compares cost per picture: 0.6 s for 10000 is 60 us and 0.05 s for 1000 is 50 us, so growth
    // is 1.2. A value near 1 means the cost does not depend on how many are stored.
    const double growth = (large.store / count) / (small.store / (count / 10));
    std::printf("ratio %.2f growth %.2f\n", large.store / large.raw, growth);
    return 0;
}
