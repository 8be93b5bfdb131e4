/*
 * Checks a table store on top of SQLite: opening with optional repair, row operations, waiting for
 * locks, transactions and reused statements. Fixtures write a healthy or damaged file, the store
 * works on it, and the result is read back through the store, a separate connection or the raw
 * bytes. Slots share one temporary directory and one path, and init removes the old file first.
 * Store calls mostly report failure as false, while compileStatement throws.
 */
#include "foundation/core/CppSQLite3DB.h"
#include "foundation/core/CppSQLite3Exception.h"
#include "foundation/core/SqliteStore.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace {

// RandomBytes is no database at all, CorruptSchemaPage has a valid header over a broken first
// page, and Healthy holds the table kept.
enum class Fixture { RandomBytes, CorruptSchemaPage, Healthy };

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY leaves just this helper. The test is marked as failed, but its caller runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void makeHealthy(const QString &path)
{
    CppSQLite3DB db;
    db.open(path);
    db.execDML("CREATE TABLE kept (v TEXT); INSERT INTO kept VALUES ('a'), ('b')");
}

// A valid 100-byte file header followed by a schema page whose b-tree header is garbage.
void makeCorruptSchemaPage(const QString &path)
{
    // Starts from a real database so that the first 100 bytes still identify the file as SQLite.
    makeHealthy(path);
    QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.size() >= 4096);
    // Overwrites bytes 100 to 499, where the b-tree header of page 1 begins. SQLite then reports
    // damage (11) instead of "not a database" (26).
    bytes.replace(100, 400, QByteArray(400, '\xff'));
    writeBytes(path, bytes);
}

void makeRandomBytes(const QString &path)
{
    QByteArray bytes(8192, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so the probe code expected for this
    // fixture cannot vary.
    QRandomGenerator generator(26);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    writeBytes(path, bytes);
}

void makeFixture(Fixture fixture, const QString &path)
{
    switch (fixture) {
    case Fixture::RandomBytes:
        makeRandomBytes(path);
        break;
    case Fixture::CorruptSchemaPage:
        makeCorruptSchemaPage(path);
        break;
    case Fixture::Healthy:
        makeHealthy(path);
        break;
    }
}

// The code the store's probe meets on the file, so each fixture is known to hit its path.
int probeCode(const QString &path)
{
    CppSQLite3DB db;
    try {
        db.open(path);
        // Opening alone does not read the file; this lookup does. No fixture has a table named
        // test, so a healthy file gives 0 for an absent table.
        db.tableExists("test");
    } catch (const CppSQLite3Exception &e) {
        return e.errorCode();
    }
    return SQLITE_OK;
}

// A second connection that takes a lock and keeps it until release().
class LockHolder
{
public:
    // Runs the caller's BEGIN at once, with no busy timeout, so a taken lock shows up as locked()
    // being false. In SQLite's default journal mode EXCLUSIVE also shuts out readers, while
    // IMMEDIATE shuts out other writers.
    LockHolder(const QString &path, const char *begin)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        m_locked = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockHolder()
    {
        // Ends the transaction before the handle is closed. After an earlier release() this does
        // nothing, because m_locked is already false.
        release();
        sqlite3_close(m_db);
    }
    bool locked() const { return m_locked; }
    void release()
    {
        if (m_locked)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_locked = false;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_locked = false;
};

} // namespace

Q_DECLARE_METATYPE(Fixture)

class TestSqliteStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("store.db"));
        // The directory lives as long as the test object, so the previous slot's database must go.
        // Removing a file that is not there merely returns false.
        QFile::remove(m_path);
    }

    void openAndRepair_data()
    {
        // A damaged file opens only with repair, and is then replaced. Without repair the open
        // fails and the bytes stay. A healthy file opens unchanged either way. Code 26 is
        // SQLITE_NOTADB and 11 is SQLITE_CORRUPT.
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<bool>("repair");
        QTest::addColumn<int>("probe");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("fileKept");
        QTest::newRow("random bytes, repair")
            << Fixture::RandomBytes << true << 26 << true << false;
        QTest::newRow("random bytes, no repair")
            << Fixture::RandomBytes << false << 26 << false << true;
        QTest::newRow("corrupt page, no repair")
            << Fixture::CorruptSchemaPage << false << 11 << false << true;
        QTest::newRow("healthy without a test table, no repair")
            << Fixture::Healthy << false << 0 << true << true;
        QTest::newRow("corrupt page, repair")
            << Fixture::CorruptSchemaPage << true << 11 << true << false;
        QTest::newRow("healthy without a test table, repair")
            << Fixture::Healthy << true << 0 << true << true;
    }
    void openAndRepair()
    {
        QFETCH(Fixture, fixture);
        QFETCH(bool, repair);
        QFETCH(int, probe);
        QFETCH(bool, opened);
        QFETCH(bool, fileKept);
        makeFixture(fixture, m_path);
        QCOMPARE(probeCode(m_path), probe);
        // Taken after the probe, so a difference found later comes from the store.
        const QByteArray before = fileBytes(m_path);

        SqliteStore store;
        // SQLite opens lazily: a file of random bytes opens, and only the first read fails, so
        // the store must look into the file before it answers.
        QCOMPARE(store.open(m_path, repair), opened);
        // Starts as true so that a repaired, empty database has to set it to false. The return
        // value tells whether the lookup worked, exists tells what it found.
        bool exists = true;
        QCOMPARE(store.tableExists(QStringLiteral("kept"), exists), opened);
        // Closed first, so the comparison sees the file as the store leaves it.
        store.close();
        QCOMPARE(fileBytes(m_path) == before, fileKept);
        // The table kept survives in the healthy file alone; a repaired one starts without tables.
        if (opened)
            QCOMPARE(exists, fixture == Fixture::Healthy);
        // The same path that gave 26 or 11 before must now answer the probe without an error.
        if (!fileKept)
            QCOMPARE(probeCode(m_path), 0);
    }

    void repairedStoreWorks()
    {
        makeRandomBytes(m_path);
        SqliteStore store;
        QVERIFY(store.open(m_path, true));
        QVERIFY(store.createTable(QStringLiteral("t"), QStringLiteral("v TEXT")));
        QVERIFY(store.insert(QStringLiteral("t"), QStringLiteral("v"), { QStringLiteral("x") }));
        // Starts at -1, so a count that returns true without writing its result cannot pass.
        int rows = -1;
        QVERIFY(store.count(QStringLiteral("t"), QString(), {}, rows));
        QCOMPARE(rows, 1);
    }

    void lockedFileIsNotRepaired()
    {
        makeHealthy(m_path);
        // On Unix, closing any descriptor of a file drops the record locks this process holds on
        // it. The bytes are therefore read before the lock is taken and again after its release.
        const QByteArray before = fileBytes(m_path);
        LockHolder holder(m_path, "BEGIN EXCLUSIVE");
        QVERIFY(holder.locked());
        SqliteStore store;
        // Set before open, and short, so the probe gives up on the lock quickly.
        store.setBusyTimeout(50);
        // The probe meets SQLITE_BUSY, which is not damage: the store opens and keeps the file.
        QVERIFY(store.open(m_path, true));
        holder.release();
        QCOMPARE(fileBytes(m_path), before);
        // The store that opened against the lock must work once it is gone, without being opened
        // again.
        bool exists = false;
        QVERIFY(store.tableExists(QStringLiteral("kept"), exists));
        QVERIFY(exists);
    }

    void unopenableFileIsLeftClosed()
    {
        SqliteStore store;
        // SQLite creates a file but not its directory, so repair cannot help here. The calls that
        // follow must return false on the closed store and must not throw.
        QVERIFY(!store.open(m_dir.filePath(QStringLiteral("missing/store.db")), true));
        bool exists = false;
        QVERIFY(!store.tableExists(QStringLiteral("t"), exists));
        QVERIFY(!store.insert(QStringLiteral("t"), QStringLiteral("v"), { 1 }));
        QVERIFY(!store.beginTransaction());
    }

    void writeWaitsForALockThenFails()
    {
        SqliteStore store;
        openWithTable(store);
        store.setBusyTimeout(100);
        {
            // EXCLUSIVE is not needed, as a second writer is already refused. The holder's
            // destructor frees the lock at the end of this block.
            LockHolder holder(m_path, "BEGIN IMMEDIATE");
            QVERIFY(holder.locked());
            QVERIFY(
                !store.insert(QStringLiteral("t"), QStringLiteral("v"), { QStringLiteral("a") }));
        }
        QCOMPARE(rowCount(store), 0);
        // The same insert must now succeed, so the refused one may leave neither a row nor a
        // statement stuck in its failed run.
        QVERIFY(store.insert(QStringLiteral("t"), QStringLiteral("v"), { QStringLiteral("a") }));
    }

    void writeWaitsForALockThatIsReleased()
    {
        SqliteStore store;
        openWithTable(store);
        // Far longer than the 200 ms the lock is held, so a slow machine does not turn the wait
        // into a failure.
        store.setBusyTimeout(30000);
        std::mutex mutex;
        std::condition_variable lockTaken;
        bool taken = false;
        std::thread other([&] {
            LockHolder holder(m_path, "BEGIN IMMEDIATE");
            {
                // The waiting thread reads taken under the same mutex, so the write needs it too.
                std::lock_guard<std::mutex> lock(mutex);
                taken = holder.locked();
            }
            lockTaken.notify_one();
            // The lock stays in place after the signal, which gives the main thread time to run
            // into it.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        });
        {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate covers a signal sent before the wait begins. If the lock was not
            // obtained, taken stays false and the wait ends after 10 seconds.
            lockTaken.wait_for(lock, std::chrono::seconds(10), [&] { return taken; });
        }
        // The result is kept and checked after join. A failing QVERIFY here would return and
        // destroy a thread that is still joinable, which ends the process.
        const bool written
            = store.insert(QStringLiteral("t"), QStringLiteral("v"), { QStringLiteral("a") });
        other.join();
        QVERIFY(taken);
        QVERIFY(written);
        QCOMPARE(rowCount(store), 1);
    }

    void valuesRoundTripAsData_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("injection text") << QVariant(QStringLiteral("x'); DROP TABLE t;--"));
        QTest::newRow("reads like a condition") << QVariant(QStringLiteral("1' OR '1'='1"));
        QTest::newRow("non-Latin text")
            << QVariant(QStringLiteral("Bild \u00fc \u732b \U0001F600"));
        QTest::newRow("empty text") << QVariant(QString(QLatin1String("")));
        // 2 to the power of 40 does not fit in 32 bits, so a path that narrows to int would lose
        // the value.
        QTest::newRow("64-bit integer") << QVariant(qint64(1) << 40);
        // The length of 3 is given because the constructor would otherwise stop at the leading
        // zero byte.
        QTest::newRow("blob with zero bytes") << QVariant(QByteArray("\x00'\x01", 3));
    }
    void valuesRoundTripAsData()
    {
        QFETCH(QVariant, value);
        SqliteStore store;
        openWithTable(store);
        QVERIFY(store.insert(QStringLiteral("t"), QStringLiteral("v, n"), { value, 7 }));
        bool exists = false;
        // Had the injection text been run as SQL, the table would be gone by now.
        QVERIFY(store.tableExists(QStringLiteral("t"), exists));
        QVERIFY(exists);

        SqliteQuery row;
        // The value is bound a second time as the condition, so the row is found only if it was
        // stored with the same type and content.
        QVERIFY(store.selectOne(QStringLiteral("t"), row, QStringLiteral("v = ?"), { value }));
        QVERIFY(!row.atEnd());
        QCOMPARE(row.intField(QStringLiteral("n")), 7);
        // Each kind is read with its own getter. The blob also reports its length, since zero
        // bytes cannot mark its end.
        if (value.userType() == QMetaType::QByteArray) {
            int length = -1;
            QCOMPARE(row.blobField(QStringLiteral("v"), length), value.toByteArray());
            QCOMPARE(length, value.toByteArray().size());
        } else if (value.userType() == QMetaType::LongLong) {
            QCOMPARE(row.int64Field(QStringLiteral("v")), value.toLongLong());
        } else {
            // The fallback text would show up here if the column came back as NULL.
            QCOMPARE(row.stringField(QStringLiteral("v"), QStringLiteral("default")),
                     value.toString());
        }
    }

    void rowOperations()
    {
        SqliteStore store;
        openWithTable(store);
        for (int n = 1; n <= 4; ++n)
            QVERIFY(store.insert(QStringLiteral("t"), QStringLiteral("v, n"),
                                 { QStringLiteral("row%1").arg(n), n }));
        // One list feeds both parts in order: "big" goes to the assignment and 2 to the condition.
        // Rows 3 and 4 change, hence the count of 2.
        QVERIFY(store.update(QStringLiteral("t"), QStringLiteral("v = ?"), QStringLiteral("n > ?"),
                             { QStringLiteral("big"), 2 }));
        int rows = -1;
        QVERIFY(store.count(QStringLiteral("t"), QStringLiteral("v = ?"), { QStringLiteral("big") },
                            rows));
        QCOMPARE(rows, 2);

        SqliteQuery query;
        // Rows 1 and 2 kept their names, and the descending order puts row2 first.
        QVERIFY(store.select(QStringLiteral("t"), query, QStringLiteral("n <= ?"), { 2 },
                             QStringLiteral("ORDER BY n DESC")));
        QStringList seen;
        for (; !query.atEnd(); query.nextRow())
            seen << query.stringField(0);
        QCOMPARE(seen, QStringList({ QStringLiteral("row2"), QStringLiteral("row1") }));
        // Past the last row a field read gives the fallback and does not fail.
        QCOMPARE(query.stringField(0, QStringLiteral("end")), QStringLiteral("end"));

        SqliteQuery first;
        // No condition means every row, so the descending order makes n = 4 the one row returned.
        QVERIFY(store.selectOne(QStringLiteral("t"), first, QString(), {},
                                QStringLiteral("ORDER BY n DESC")));
        QCOMPARE(first.intField(QStringLiteral("n")), 4);
        // An unknown column also gives the fallback here, where the wrapper underneath throws.
        QCOMPARE(first.intField(QStringLiteral("missing"), -5), -5);

        QVERIFY(store.remove(QStringLiteral("t"), QStringLiteral("n = ?"), { 1 }));
        QCOMPARE(rowCount(store), 3);
        // Without a condition remove empties the whole table.
        QVERIFY(store.remove(QStringLiteral("t"), QString(), {}));
        QCOMPARE(rowCount(store), 0);
        QVERIFY(!store.select(QStringLiteral("no_such_table"), query));
    }

    void columnsAndTables()
    {
        SqliteStore store;
        openWithTable(store);
        // Column names match without regard to case: V finds v.
        QVERIFY(store.hasColumn(QStringLiteral("t"), QStringLiteral("V")));
        QVERIFY(!store.hasColumn(QStringLiteral("t"), QStringLiteral("w")));
        QVERIFY(store.execWithRetry(QStringLiteral("ALTER TABLE t ADD COLUMN w INTEGER")));
        // The column added a moment ago must be seen, so an answer remembered from before the
        // ALTER would be wrong.
        QVERIFY(store.hasColumn(QStringLiteral("t"), QStringLiteral("w")));
        // Creating a table that exists is reported as a failure, and so is dropping one that does
        // not, further down.
        QVERIFY(!store.createTable(QStringLiteral("t"), QStringLiteral("v TEXT")));
        QVERIFY(store.dropTable(QStringLiteral("t")));
        bool exists = true;
        QVERIFY(store.tableExists(QStringLiteral("t"), exists));
        QVERIFY(!exists);
        QVERIFY(!store.dropTable(QStringLiteral("t")));
    }

    void transactions()
    {
        SqliteStore store;
        openWithTable(store);
        // The unique index gives the second transaction a way to fail: n = 0 is already stored by
        // the first one.
        QVERIFY(store.execWithRetry(QStringLiteral("CREATE UNIQUE INDEX t_n ON t (n)")));
        QVERIFY(!store.commitTransaction());

        QVERIFY(store.beginTransaction());
        for (int n = 0; n < 3; ++n)
            QVERIFY(store.insert(QStringLiteral("t"), QStringLiteral("n"), { n }));
        QVERIFY(store.commitTransaction());
        QVERIFY(!store.inTransaction());
        QCOMPARE(rowCount(store), 3);

        QVERIFY(store.beginTransaction());
        QVERIFY(store.insert(QStringLiteral("t"), QStringLiteral("n"), { 10 }));
        // SQLite undoes just this statement and keeps the transaction open, so the rollback below
        // still has one to end and takes the row with 10 along.
        QVERIFY(!store.insert(QStringLiteral("t"), QStringLiteral("n"), { 0 }));
        QVERIFY(store.rollbackTransaction());
        // Nothing is open after the rollback, so a commit fails and the count stays at the 3
        // committed rows.
        QVERIFY(!store.commitTransaction());
        QCOMPARE(rowCount(store), 3);
        QVERIFY(!store.rollbackTransaction());
    }

    void compiledStatementWritesBlobs()
    {
        SqliteStore store;
        openWithTable(store);
        CppSQLite3Statement statement;
        store.compileStatement(statement, QStringLiteral("INSERT INTO t (v) VALUES (?)"));
        const QByteArray blob(1000, '\x5a');
        statement.bindBlob(1, reinterpret_cast<const unsigned char *>(blob.constData()),
                           blob.size());
        // execDML answers the number of changed rows.
        QCOMPARE(statement.execDML(), 1);
        int thrown = 0;
        try {
            // The table does not exist, so compiling already fails. This call throws with code 1,
            // SQLITE_ERROR, instead of returning false.
            store.compileStatement(statement, QStringLiteral("INSERT INTO nowhere VALUES (1)"));
        } catch (const CppSQLite3Exception &e) {
            thrown = e.errorCode();
        }
        QCOMPARE(thrown, 1);
    }

    // A write's statement is kept and run again: each run binds its own values, another
    // connection's schema change does not stop it, and close still releases the file.
    void keptWriteStatements()
    {
        SqliteStore store;
        openWithTable(store);
        const QString columns = QStringLiteral("v, n");
        QVERIFY(store.insert(QStringLiteral("t"), columns, { QStringLiteral("a"), 1 }));
        // The statement text is the same as before but the first value is null, so an "a" left
        // over from the previous run would show up in row 2.
        QVERIFY(store.insert(QStringLiteral("t"), columns, { QVariant(), 2 }));
        {
            // A second connection changes the schema, which makes statements compiled before it
            // out of date for their next run.
            CppSQLite3DB other;
            other.open(m_path);
            other.execDML("ALTER TABLE t ADD COLUMN w");
        }
        QVERIFY(store.insert(QStringLiteral("t"), columns, { QStringLiteral("c"), 3 }));
        QVERIFY(store.remove(QStringLiteral("t"), QStringLiteral("n = ?"), { 3 }));
        QVERIFY(store.insert(QStringLiteral("t"), columns, { QStringLiteral("d"), 4 }));
        // SQLite refuses to close a handle with unfinalized statements, so the kept ones have to
        // be finalized first.
        store.close();
        QVERIFY(!store.isOpen());

        CppSQLite3DB reader;
        reader.open(m_path);
        QStringList rows;
        for (CppSQLite3Query query = reader.execQuery("SELECT v, n FROM t ORDER BY n");
             !query.eof(); query.nextRow())
            rows << (query.fieldIsNull(0) ? QStringLiteral("null") : query.getStringField(0))
                    + QString::number(query.getIntField(1));
        // Row 3 was removed again, which leaves 1, 2 and 4, each shown as its text followed by its
        // number.
        QCOMPARE(rows, QStringList({ "a1", "null2", "d4" }));
    }

    void escapeQuotes()
    {
        QCOMPARE(sqlEscapeQuotes(QStringLiteral("it's 'x'")), QStringLiteral("it''s ''x''"));
    }

private:
    // Column v has no declared type, so SQLite stores text, integers and blobs unconverted; the
    // round-trip test depends on that.
    void openWithTable(SqliteStore &store)
    {
        QVERIFY(store.open(m_path, true));
        QVERIFY(store.createTable(QStringLiteral("t"), QStringLiteral("v, n INTEGER")));
    }

    int rowCount(SqliteStore &store)
    {
        int rows = -1;
        // -2 means the count failed, while -1 means it claimed success without setting the result.
        return store.count(QStringLiteral("t"), QString(), {}, rows) ? rows : -2;
    }

    QTemporaryDir m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestSqliteStore)
#include "tst_sqlitestore.moc"
