/*
 * Checks the store of recently opened pictures against real SQLite files: how it sorts rows into
 * time groups, what it writes, and how it recovers from damaged, outdated or unopenable files.
 * Each test works in a folder of its own, may prepare the file through a raw SQLite connection,
 * lets a list object read or record, and then compares both the list in memory and the rows on
 * disk. A clock set by the test decides what counts as today. The program also plays a second
 * role: started with a special switch, it records pictures until the kill test ends it.
 */
#include "browser/recent/PvDbLoadTask.h"
#include "browser/recent/PvRecentlyFilesList.h"
#include "browser/recent/RecentDayClock.h"
#include "browser/recent/SystemDayClock.h"
#include "platform/settings/IniSettingsStore.h"
#include "tests/support/LogFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

// Given as the first argument, this makes main run the writer of the kill test instead of the
// tests.
const char *const kBurstSwitch = "--record-burst";

const QString kFileName = QStringLiteral("cec00bb707d6945e95b22a1d68178a78200fa1a1.dat");

// A day that a test can move while a list is alive. The list is built on the clock object itself,
// so the clock has to outlive it; as a fixture member it does.
class FixedClock : public RecentDayClock
{
public:
    QDate today() const override { return m_today; }
    QDate m_today = QDate(2024, 6, 15);
};

// The store's form of a day: 15 June 2024 becomes 20240615. Such numbers sort like dates, but
// their difference is not a count of days: 20240701 less 20240630 is 71.
qint64 dayOf(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toLongLong();
}

// A second connection, as another process would hold one.
class RawDatabase
{
public:
    explicit RawDatabase(const QString &path) { sqlite3_open(path.toUtf8().constData(), &m_db); }
    // SQLite refuses to close a connection that still has open statements, so the methods below
    // finalize theirs.
    ~RawDatabase() { sqlite3_close(m_db); }
    void exec(const char *sql) { QCOMPARE(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), 0); }
    void addRow(const QString &path, qint64 day)
    {
        sqlite3_stmt *insert = nullptr;
        // Four values, so the table must have the four columns that writeStore creates. The path
        // and day are bound as parameters 1 and 2, which keeps quotes in a path from breaking the
        // statement.
        sqlite3_prepare_v2(m_db, "INSERT INTO RecentOpenList VALUES (?, ?, 0, 0)", -1, &insert,
                           nullptr);
        const QByteArray text = path.toUtf8();
        sqlite3_bind_text(insert, 1, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, day);
        QCOMPARE(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }
    QString text(const char *sql)
    {
        sqlite3_stmt *select = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &select, nullptr) != SQLITE_OK)
            return QStringLiteral("no answer");
        // Stays empty when the query runs but yields no row, which differs from the "no answer" of
        // a query that could not be prepared.
        QString result;
        if (sqlite3_step(select) == SQLITE_ROW)
            result
                = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
        return result;
    }
    // "path@day" per row, in table order.
    QStringList rows(const char *table = "RecentOpenList")
    {
        QStringList result;
        sqlite3_stmt *select = nullptr;
        // A table name cannot be bound as a parameter, so it is joined into the text. Without
        // ORDER BY the rows come as the table is scanned, which the tests use as order of
        // insertion. An empty list means an empty table; a missing one gives "no table".
        const QByteArray sql = QByteArray("SELECT imgPath, showTime FROM ") + table;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &select, nullptr) != SQLITE_OK)
            return { QStringLiteral("no table") };
        while (sqlite3_step(select) == SQLITE_ROW)
            result << QString::fromUtf8(
                          reinterpret_cast<const char *>(sqlite3_column_text(select, 0)))
                    + QLatin1Char('@') + QString::number(sqlite3_column_int64(select, 1));
        sqlite3_finalize(select);
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace

class TestRecentStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fileNameAndPlace();
    void timeGroups_data();
    void timeGroups();
    void readingSortsAndDropsStaleRows();
    void readingKeepsEveryFreshRowAmongStaleOnes();
    void samePictureTwiceWritesOnce();
    void weekPictureMovesToToday();
    void joinedHandOverRecordsEachPath();
    void emptyHandOverOpensAndRecordsNothing();
    void renameUpdatesRowsOfPictureInNoList();
    void renameKeepsThePlace();
    void removeFileByGroup();
    void randomBytesAreRecreated();
    void olderLayoutMovesAside();
    void openFailureIsLoggedAndRetried();
    void loadTaskRunsOnThePool();
    void fileWithoutIndexGainsItAndKeepsRows();
    void killedWriterLosesAtMostTheAddInFlight();
    void damagedHeaderIsRecreatedOnWrite();

private:
    std::unique_ptr<PvRecentlyFilesList> makeList();
    QString picture(const QString &name);
    QString storePath() const;
    void writeStore(const QList<QPair<QString, qint64>> &rows);

    QTemporaryDir m_dir;
    QString m_dataFolder;
    FixedClock m_clock;
};

void TestRecentStore::initTestCase()
{
    // The staged log library, found through the install root, records warning lines.
    platform::IniSettingsStore settings;
    settings.setValues(
        platform::SettingsScope::User,
        { { QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR) },
          { QStringLiteral("zoalog/level"), 3 } });
}

// Runs before each test and each data row. Function name and row tag together give every run a
// fresh folder, such as "timeGroupstoday"; without a data row the tag adds nothing. The day is
// reset because a test may have moved it.
void TestRecentStore::init()
{
    QVERIFY(m_dir.isValid());
    m_dataFolder = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction())
                                  + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(m_dataFolder + QStringLiteral("/pictures")));
    m_clock.m_today = QDate(2024, 6, 15);
}

std::unique_ptr<PvRecentlyFilesList> TestRecentStore::makeList()
{
    return std::make_unique<PvRecentlyFilesList>(nullptr, m_dataFolder, m_clock);
}

// Creates the file on first use, since reading drops rows whose picture is gone from disk. The
// content is no real image; the store tests need only a file that exists.
QString TestRecentStore::picture(const QString &name)
{
    const QString path = m_dataFolder + QStringLiteral("/pictures/") + name;
    QFile file(path);
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        file.write("picture");
    }
    return path;
}

QString TestRecentStore::storePath() const
{
    return m_dataFolder + QStringLiteral("/zudidizor+/photo_recent/") + kFileName;
}

// Prepares a file as an earlier run could have left it, without an index. The raw connection
// closes on return, before a list opens the file. CREATE TABLE fails if the table exists, so call
// it once per test.
void TestRecentStore::writeStore(const QList<QPair<QString, qint64>> &rows)
{
    QVERIFY(QDir().mkpath(QFileInfo(storePath()).path()));
    RawDatabase db(storePath());
    db.exec("CREATE TABLE RecentOpenList (imgPath, showTime, createTime, modifyTime)");
    for (const auto &row : rows)
        db.addRow(row.first, row.second);
}

void TestRecentStore::fileNameAndPlace()
{
    QCOMPARE(PvImageLoadFromDB::hashedStoreName(QStringLiteral("RecentOpenList")) + ".dat",
             kFileName);
    const QString jpg = picture(QStringLiteral("a.jpg"));
    {
        auto list = makeList();
        QVERIFY(!list->isOpened());
        list->onUpdatePhotoByToken(jpg);
        QVERIFY(list->isOpened());
        QCOMPARE(list->path(), storePath());
        QVERIFY(QFileInfo(storePath()).isFile());
    }
    // A second object, so its answer can come only from the file that the first one left.
    auto again = makeList();
    again->loadFiles();
    QCOMPARE(again->path(), storePath());
    QCOMPARE(again->todayFiles(), QStringList({ jpg }));
}

void TestRecentStore::timeGroups_data()
{
    // Group 0 is today, 1 the week, 2 the month and 3 none of them. The week ends at 7 days back.
    // The month goes by the calendar, not by a count of days: one month before 31 March is the
    // last day of February, so the limit is the 28th in 2023 and the 29th in 2024, and the day
    // before it falls out.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("group");
    const QDate today(2024, 6, 15);
    QTest::newRow("today") << today << today << 0;
    QTest::newRow("3 days ago") << today << today.addDays(-3) << 1;
    QTest::newRow("7 days ago") << today << today.addDays(-7) << 1;
    QTest::newRow("8 days ago") << today << today.addDays(-8) << 2;
    QTest::newRow("20 days ago") << today << today.addDays(-20) << 2;
    QTest::newRow("40 days ago") << today << today.addDays(-40) << 3;
    QTest::newRow("tomorrow") << today << today.addDays(1) << 1;
    QTest::newRow("28 Feb from 31 Mar 2023") << QDate(2023, 3, 31) << QDate(2023, 2, 28) << 2;
    QTest::newRow("27 Feb from 31 Mar 2023") << QDate(2023, 3, 31) << QDate(2023, 2, 27) << 3;
    QTest::newRow("29 Feb from 31 Mar 2024") << QDate(2024, 3, 31) << QDate(2024, 2, 29) << 2;
    QTest::newRow("28 Feb from 31 Mar 2024") << QDate(2024, 3, 31) << QDate(2024, 2, 28) << 3;
}

void TestRecentStore::timeGroups()
{
    QFETCH(QDate, today);
    QFETCH(QDate, day);
    QFETCH(int, group);
    m_clock.m_today = today;
    QCOMPARE(makeList()->timeGroupOf(dayOf(day)), group);
}

void TestRecentStore::readingSortsAndDropsStaleRows()
{
    const QDate today = m_clock.m_today;
    const QString gone = picture(QStringLiteral("gone.jpg"));
    QFile::remove(gone);
    const QString t = picture("t.jpg"), w = picture("w.jpg"), m = picture("m.jpg"),
                  old = picture("old.jpg"), t2 = picture("t2.jpg");
    writeStore({ { t, dayOf(today) },
                 { w, dayOf(today.addDays(-3)) },
                 { m, dayOf(today.addDays(-20)) },
                 { old, dayOf(today.addDays(-40)) },
                 { gone, dayOf(today) },
                 { t2, dayOf(today) } });
    auto list = makeList();
    list->loadFiles();
    // t and t2 have the same day; t2 stands later in the table and so comes first in the list.
    QCOMPARE(list->todayFiles(), QStringList({ t2, t }));
    QCOMPARE(list->weekFiles(), QStringList({ w }));
    QCOMPARE(list->monthFiles(), QStringList({ m }));
    QVERIFY(!list->isEmpty());
    list.reset();
    const QStringList rows = RawDatabase(storePath()).rows();
    // Six rows were written; reading also deletes the one past a month and the one without a file.
    QCOMPARE(rows.size(), 4);
    QVERIFY(!rows.join(' ').contains(QStringLiteral("old.jpg")));
    QVERIFY(!rows.join(' ').contains(QStringLiteral("gone.jpg")));
}

void TestRecentStore::readingKeepsEveryFreshRowAmongStaleOnes()
{
    const QDate today = m_clock.m_today;
    QList<QPair<QString, qint64>> rows;
    QStringList fresh;
    for (int i = 0; i < 6; ++i) {
        const QString path = picture(QStringLiteral("p%1.jpg").arg(i));
        const bool stale = i % 2 == 0;
        rows << qMakePair(path, dayOf(today.addDays(stale ? -60 : -1)));
        if (!stale)
            fresh.prepend(path);
    }
    // A stale row of a path whose fresh row comes later: the fresh one stays.
    rows << qMakePair(rows.at(1).first, dayOf(today.addDays(-90)));
    // Seven rows: p0, p2 and p4 are stale, p1, p3 and p5 are from yesterday, and p1 has a stale
    // row as well. Three must remain; deleting by path alone would take p1's fresh row too and
    // leave two.
    writeStore(rows);
    auto list = makeList();
    list->loadFiles();
    QCOMPARE(list->weekFiles(), fresh);
    list.reset();
    QCOMPARE(RawDatabase(storePath()).rows().size(), 3);
}

void TestRecentStore::samePictureTwiceWritesOnce()
{
    const QString a = picture("a.jpg");
    auto list = makeList();
    list->onUpdatePhotoByToken(a);
    // A second recording would write the new day.
    m_clock.m_today = m_clock.m_today.addDays(1);
    list->onUpdatePhotoByToken(a);
    QCOMPARE(list->todayFiles(), QStringList({ a }));
    // The row still carries 15 June although the clock stood at the 16th for the second call.
    QCOMPARE(RawDatabase(storePath()).rows(),
             QStringList({ a + "@" + QString::number(dayOf(QDate(2024, 6, 15))) }));
}

void TestRecentStore::weekPictureMovesToToday()
{
    const QString w = picture("w.jpg"), t = picture("t.jpg");
    writeStore({ { w, dayOf(m_clock.m_today.addDays(-2)) }, { t, dayOf(m_clock.m_today) } });
    auto list = makeList();
    list->loadFiles();
    QCOMPARE(list->weekFiles(), QStringList({ w }));
    list->onUpdatePhotoByToken(w);
    QCOMPARE(list->todayFiles(), QStringList({ w, t }));
    QVERIFY(list->weekFiles().isEmpty());
    const QString today = QString::number(dayOf(m_clock.m_today));
    // w was written before t but now stands behind it: its old row is gone and a new one was
    // added. A date changed in place would have left w first.
    QCOMPARE(RawDatabase(storePath()).rows(), QStringList({ t + "@" + today, w + "@" + today }));
}

void TestRecentStore::joinedHandOverRecordsEachPath()
{
    const QString a = picture("a.jpg"), b = picture("b.jpg");
    auto list = makeList();
    // The bar separates paths, and the one at the end leaves an empty last part that must not
    // become a row. b is recorded after a and so heads the list.
    list->onUpdatePhotoByToken(a + "|" + b + "|");
    QCOMPARE(list->todayFiles(), QStringList({ b, a }));
    QCOMPARE(RawDatabase(storePath()).rows().size(), 2);
}

void TestRecentStore::emptyHandOverOpensAndRecordsNothing()
{
    auto list = makeList();
    list->onUpdatePhotoByToken(QString());
    QVERIFY(list->isOpened());
    QVERIFY(list->isEmpty());
    // The empty result also shows that the table was created, since a missing one would give "no
    // table".
    QCOMPARE(RawDatabase(storePath()).rows(), QStringList());
}

void TestRecentStore::renameUpdatesRowsOfPictureInNoList()
{
    const QString a = picture("a.jpg"), b = picture("b.jpg");
    writeStore({ { a, dayOf(m_clock.m_today) } });
    auto list = makeList();
    // Opens the file without filling the lists, so a has a row on disk but stands in no group. The
    // rename then has to find the row by its path.
    list->onUpdatePhotoByToken(QString());
    list->renameFile(a, b);
    QVERIFY(list->isEmpty());
    QCOMPARE(RawDatabase(storePath()).rows(),
             QStringList({ b + "@" + QString::number(dayOf(m_clock.m_today)) }));

    list->onUpdatePhotoByToken(a);
    list->renameFile(a, b);
    QCOMPARE(list->todayFiles(), QStringList({ b }));
}

void TestRecentStore::renameKeepsThePlace()
{
    const QString a = picture("a.jpg"), b = picture("b.jpg"), c = picture("c.jpg");
    // Not made through picture(), which would create the file. The rename concerns only the
    // store's entries; nothing is moved on disk.
    const QString d = m_dataFolder + QStringLiteral("/pictures/d.jpg");
    auto list = makeList();
    list->onUpdatePhotoByToken(a + "|" + b + "|" + c);
    list->renameFile(b, d);
    QCOMPARE(list->todayFiles(), QStringList({ c, d, a }));
    list->onUpdatePhotoByToken(a);
    QCOMPARE(list->todayFiles(), QStringList({ a, c, d }));
}

void TestRecentStore::removeFileByGroup()
{
    const QString a = picture("a.jpg");
    auto list = makeList();
    list->onUpdatePhotoByToken(a);
    // a is in today's list only, so removing it from group 3 or from the week must change nothing.
    // The last check shows that removal from a group leaves the row in the file.
    list->removeFile(a, RecentListShowType(3));
    list->removeFile(a, RecentSevenDays);
    QCOMPARE(list->todayFiles(), QStringList({ a }));
    list->removeFile(a, RecentToday);
    QVERIFY(list->isEmpty());
    QCOMPARE(RawDatabase(storePath()).rows().size(), 1);
}

void TestRecentStore::randomBytesAreRecreated()
{
    QVERIFY(QDir().mkpath(QFileInfo(storePath()).path()));
    QFile file(storePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray bytes(8192, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(46);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    file.write(bytes);
    file.close();

    const QString a = picture("a.jpg");
    auto list = makeList();
    list->onUpdatePhotoByToken(a);
    QCOMPARE(list->todayFiles(), QStringList({ a }));
    QCOMPARE(RawDatabase(storePath()).rows().size(), 1);
}

void TestRecentStore::olderLayoutMovesAside()
{
    const QString a = picture("a.jpg");
    QVERIFY(QDir().mkpath(QFileInfo(storePath()).path()));
    {
        QFile earlier(storePath() + ".bak");
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier backup");
    }
    {
        RawDatabase db(storePath());
        // One column short of the current layout, which is what marks the file as older. It has to
        // replace the earlier .bak with its rows intact, while a new, empty table takes its place;
        // old.jpg is not carried over.
        db.exec("CREATE TABLE RecentOpenList (imgPath, showTime, createTime)");
        db.exec("INSERT INTO RecentOpenList VALUES ('old.jpg', 20240615, 0)");
    }
    auto list = makeList();
    list->loadFiles();
    QVERIFY(list->isOpened());
    QVERIFY(list->isEmpty());
    QCOMPARE(RawDatabase(storePath() + ".bak").rows(), QStringList({ "old.jpg@20240615" }));
    QCOMPARE(RawDatabase(storePath()).rows(), QStringList());
    list->onUpdatePhotoByToken(a);
    QCOMPARE(RawDatabase(storePath()).rows().size(), 1);
}

void TestRecentStore::openFailureIsLoggedAndRetried()
{
    // A folder where the file should be: SQLite cannot open it (permissions would not stop root).
    QVERIFY(QDir().mkpath(storePath()));
    const QString a = picture("a.jpg");
    auto list = makeList();
    list->onUpdatePhotoByToken(a);
    QVERIFY(!list->isOpened());
    QVERIFY(list->isEmpty());
    QVERIFY(logFileText().contains(QStringLiteral("db open fail[path:%1]").arg(storePath())));

    QVERIFY(QDir().rmdir(storePath()));
    // The same picture again: the failed attempt must not count as recorded, or this call would be
    // skipped as a repeat.
    list->onUpdatePhotoByToken(a);
    QVERIFY(list->isOpened());
    QCOMPARE(list->todayFiles(), QStringList({ a }));
}

void TestRecentStore::loadTaskRunsOnThePool()
{
    auto list = makeList();
    list->onUpdatePhotoByToken(QString());
    PvDbLoadTask *task = list->makeLoadTask();
    QCOMPARE(task->tableName(), QStringLiteral("RecentOpenList"));
    connect(task, &PvDbLoadTask::loadFinished, list.get(), &PvImageLoadFromDB::onDbLoadFinished);
    // The report is taken on this thread: a spy records on the pool's thread and misses an
    // emission made before it starts waiting.
    QObject reportTaker;
    // No value means that no report has come yet, which keeps a late report apart from a failed
    // load. The queued connection runs the lambda on this thread while QTRY handles events, so the
    // variable needs no lock.
    std::optional<bool> reported;
    connect(
        task, &PvDbLoadTask::loadFinished, &reportTaker, [&reported](bool ok) { reported = ok; },
        Qt::QueuedConnection);
    list->onDbLoadFinished(false);
    // A pool deletes a finished task that has auto-delete set, so task is not used after this
    // line.
    list->threadPool().start(task);
    QTRY_VERIFY_WITH_TIMEOUT(reported.has_value(), 30000);
    QCOMPARE(*reported, true);
    QTRY_VERIFY(list->isOpened());
}

void TestRecentStore::fileWithoutIndexGainsItAndKeepsRows()
{
    const QString t = picture("t.jpg"), w = picture("w.jpg");
    writeStore({ { w, dayOf(m_clock.m_today.addDays(-2)) }, { t, dayOf(m_clock.m_today) } });
    // Counts indexes on imgPath alone by their CREATE text. Those that SQLite makes by itself have
    // no such text and are not counted.
    const char *indexQuery = "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                             "tbl_name = 'RecentOpenList' AND sql LIKE '%(imgPath)%'";
    QCOMPARE(RawDatabase(storePath()).text(indexQuery), QStringLiteral("0"));
    auto list = makeList();
    list->loadFiles();
    QCOMPARE(list->todayFiles(), QStringList({ t }));
    QCOMPARE(list->weekFiles(), QStringList({ w }));
    QCOMPARE(RawDatabase(storePath()).text(indexQuery), QStringLiteral("1"));
    list->onUpdatePhotoByToken(w);
    list.reset();
    const QString today = QString::number(dayOf(m_clock.m_today));
    QCOMPARE(RawDatabase(storePath()).rows(), QStringList({ t + "@" + today, w + "@" + today }));
    auto again = makeList();
    again->loadFiles();
    QCOMPARE(again->todayFiles(), QStringList({ w, t }));
}

// The writer prints each picture once its recording returned, then goes on until killed.
void TestRecentStore::killedWriterLosesAtMostTheAddInFlight()
{
    const QString pictures = m_dataFolder + QStringLiteral("/pictures");
    QProcess writer;
    // Starts this same program again; the three arguments must match the order and count that main
    // expects.
    writer.start(QCoreApplication::applicationFilePath(),
                 { QLatin1String(kBurstSwitch), m_dataFolder, pictures });
    QVERIFY(writer.waitForStarted(10000));
    QByteArray reported;
    QElapsedTimer waited;
    waited.start();
    while (reported.count('\n') < 300 && waited.elapsed() < 30000) {
        writer.waitForReadyRead(1000);
        reported += writer.readAllStandardOutput();
    }
    writer.kill();
    QVERIFY(writer.waitForFinished(10000));
    reported += writer.readAllStandardOutput();
    // The kill can cut the last line short, so everything from the last line break on is dropped:
    // "a\nb\nc" gives a and b. Leaving that break out also avoids an empty entry at the end.
    const QStringList recorded
        = QString::fromUtf8(reported.left(reported.lastIndexOf('\n'))).split(QLatin1Char('\n'));
    QVERIFY2(recorded.size() >= 300, qPrintable(QString::number(recorded.size())));

    // Asked through the raw connection before a list opens the file, since a list may recreate a
    // damaged one and hide the harm.
    QCOMPARE(RawDatabase(storePath()).text("PRAGMA integrity_check"), QStringLiteral("ok"));
    // The writer dates its rows by the system clock, so the fixed day of 2024 would not put them
    // under today.
    SystemDayClock clock;
    PvRecentlyFilesList list(nullptr, m_dataFolder, clock);
    list.loadFiles();
    QVERIFY(list.isOpened());
    const QStringList today = list.todayFiles();
    for (const QString &picture : recorded)
        QVERIFY2(today.contains(picture), qPrintable(picture));
    // One more is allowed: the writer may be killed after a recording is stored but before its
    // line is fully printed.
    QVERIFY(today.size() <= recorded.size() + 1);
}

// Four bytes of the header (the auto-vacuum root page) make every write to a file of the
// earlier layout fail while reads work.
void TestRecentStore::damagedHeaderIsRecreatedOnWrite()
{
    const QString a = picture("a.jpg"), b = picture("b.jpg");
    writeStore({ { a, dayOf(m_clock.m_today) } });
    {
        QFile file(storePath());
        // ReadWrite keeps the content; WriteOnly alone would empty the file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(52));
        QCOMPARE(file.write(QByteArray::fromHex("00000007")), 4);
    }
    QCOMPARE(RawDatabase(storePath()).rows().size(), 1);
    auto list = makeList();
    // The write meets the damage, the file is made anew, and b still gets recorded by the same
    // call. The old row of a is lost with the file, so a stands second below, from its own
    // recording.
    list->onUpdatePhotoByToken(b);
    QVERIFY(logFileText().contains(
        QStringLiteral("db write found damage, recreated[path:%1]").arg(storePath())));
    list->onUpdatePhotoByToken(a);
    list.reset();
    const QString today = QString::number(dayOf(m_clock.m_today));
    QCOMPARE(RawDatabase(storePath()).rows(), QStringList({ b + "@" + today, a + "@" + today }));
    auto again = makeList();
    again->loadFiles();
    QCOMPARE(again->todayFiles(), QStringList({ a, b }));
}

namespace {

// The writer side of the kill test: records fresh pictures one by one for ever.
int recordBurst(const QString &dataFolder, const QString &pictureFolder)
{
    SystemDayClock clock;
    PvRecentlyFilesList list(nullptr, dataFolder, clock);
    // Has no end of its own: it stops only when a picture cannot be created or the process is
    // killed.
    for (int i = 0;; ++i) {
        const QString path = pictureFolder + QStringLiteral("/burst_%1.jpg").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.close();
        list.onUpdatePhotoByToken(path);
        std::printf("%s\n", qPrintable(path));
        // Output to a pipe is buffered, so without the flush the parent would wait for lines
        // already printed, and the kill would lose them.
        std::fflush(stdout);
    }
}

} // namespace

// Written out instead of QTEST_MAIN because the program has two roles. The count is tested first,
// so argv[1] to argv[3] exist when read; other arguments go on to QtTest.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], kBurstSwitch) == 0)
        return recordBurst(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestRecentStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_recentstore.moc"
