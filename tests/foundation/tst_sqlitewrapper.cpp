/*
 * Checks a thin C++ layer over SQLite whose calls throw an exception carrying a code and a
 * message. Each slot works on table t, which init fills with two rows and cleanup drops, so a slot
 * that removes t has to create it again. The tests cover message building, failing calls, reading
 * rows and NULLs, and who owns a statement or handle after copying, reopening or destruction. A
 * query left running would block the drop in cleanup.
 */
#include "foundation/core/CppSQLite3DB.h"
#include "foundation/core/CppSQLite3Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Runs the call and answers the exception it threw; code -1 when nothing was thrown.
CppSQLite3Exception thrownBy(const std::function<void()> &call)
{
    try {
        call();
    } catch (const CppSQLite3Exception &e) {
        return e;
    }
    // The code -1 matches none of the codes the tests expect, so a call that does not throw fails
    // the comparison.
    return CppSQLite3Exception(-1, "nothing thrown");
}

// How many descriptors of this process have the file open.
int openDescriptorsOf(const QString &path)
{
    // The links in /proc/self/fd show resolved paths, so the path is resolved too. The file has to
    // exist, or the result is empty.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &fd :
         descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(descriptors.filePath(fd)).symLinkTarget() == target)
            ++count;
    }
    return count;
}

} // namespace

using WrapperCall = std::function<void(CppSQLite3DB &)>;
// Lets a data row carry the call itself, so one test body can run every failing case.
Q_DECLARE_METATYPE(WrapperCall)

class TestSqliteWrapper : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_db.open(m_dir.filePath(QStringLiteral("wrapper.db")));
        m_db.execDML("CREATE TABLE t (id INTEGER, Name TEXT, data BLOB)");
        // Row 1 has a value in every column and row 2 has NULL in two of them. The blob starts
        // with a zero byte, so it cannot be read as a C string.
        m_db.execDML("INSERT INTO t VALUES (1, 'one', x'00ff'), (2, NULL, NULL)");
    }
    void cleanup()
    {
        m_db.execDML("DROP TABLE t");
        m_db.close();
    }

    void exceptionMessage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("detail");
        QTest::addColumn<QByteArray>("message");
        // The names cover 0 to 25, then 100, 101 and the wrapper's own 1000. The rows sit on the
        // edges of those ranges, and 26 already counts as unknown.
        QTest::newRow("corrupt with detail")
            << 11 << QByteArray("disk image is malformed")
            << QByteArray("SQLITE_CORRUPT[11]: disk image is malformed");
        QTest::newRow("no detail ends after the blank")
            << 11 << QByteArray() << QByteArray("SQLITE_CORRUPT[11]: ");
        QTest::newRow("first named code") << 0 << QByteArray("x") << QByteArray("SQLITE_OK[0]: x");
        QTest::newRow("last named code")
            << 25 << QByteArray("x") << QByteArray("SQLITE_RANGE[25]: x");
        QTest::newRow("not a database is unnamed")
            << 26 << QByteArray("x") << QByteArray("UNKNOWN_ERROR[26]: x");
        QTest::newRow("above the table")
            << 27 << QByteArray("x") << QByteArray("UNKNOWN_ERROR[27]: x");
        QTest::newRow("negative") << -3 << QByteArray("x") << QByteArray("UNKNOWN_ERROR[-3]: x");
        QTest::newRow("row") << 100 << QByteArray("x") << QByteArray("SQLITE_ROW[100]: x");
        QTest::newRow("done") << 101 << QByteArray("x") << QByteArray("SQLITE_DONE[101]: x");
        QTest::newRow("wrapper's own") << 1000 << QByteArray("Database not open")
                                       << QByteArray("CPPSQLITE_ERROR[1000]: Database not open");
    }
    void exceptionMessage()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, detail);
        QFETCH(QByteArray, message);
        // constData() of a null QByteArray points to an empty string, so a null detail has to be
        // passed explicitly.
        const CppSQLite3Exception e(code, detail.isNull() ? nullptr : detail.constData());
        QCOMPARE(QByteArray(e.errorMessage()), message);
        const CppSQLite3Exception copy(e);
        QCOMPARE(copy.errorCode(), code);
        QCOMPARE(QByteArray(copy.errorMessage()), message);
        // Equal text at different addresses: the copy has its own buffer and does not depend on
        // the original staying alive.
        QVERIFY(copy.errorMessage() != e.errorMessage());
    }

    void failuresThrowTheirCodes_data()
    {
        QTest::addColumn<WrapperCall>("call");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("messageStart");
        QTest::newRow("syntax error in execDML")
            << WrapperCall([](CppSQLite3DB &db) { db.execDML("NOT SQL"); }) << 1
            << QByteArray("SQLITE_ERROR[1]: near \"NOT\"");
        QTest::newRow("syntax error in execQuery")
            << WrapperCall([](CppSQLite3DB &db) { db.execQuery("SELECT FROM"); }) << 1
            << QByteArray("SQLITE_ERROR[1]: ");
        // The query itself is valid and merely finds no row, so the error comes from the wrapper
        // with code 1000 and not from SQLite.
        QTest::newRow("scalar without a row") << WrapperCall([](CppSQLite3DB &db) {
            db.execScalar("SELECT id FROM t WHERE id = 99");
        }) << 1000 << QByteArray("CPPSQLITE_ERROR[1000]: Invalid scalar query");
        // The second insert compiles and fails when it runs. The precise code 19 must come
        // through, not the general code 1.
        QTest::newRow("constraint at the first step") << WrapperCall([](CppSQLite3DB &db) {
            db.execDML("CREATE TABLE u (k INTEGER UNIQUE)");
            db.execDML("INSERT INTO u VALUES (1)");
            db.compileStatement("INSERT INTO u VALUES (1)").execDML();
        }) << 19 << QByteArray("SQLITE_CONSTRAINT[19]: UNIQUE");
        // The column is declared as Name, and the wrapper compares field names exactly.
        QTest::newRow("field name is case-sensitive") << WrapperCall([](CppSQLite3DB &db) {
            db.execQuery("SELECT * FROM t").fieldIndex("name");
        }) << 1000 << QByteArray("CPPSQLITE_ERROR[1000]: Invalid field name requested");
        // Table t has three columns, 0 to 2, so 3 is the first index out of range.
        QTest::newRow("field index past the columns") << WrapperCall([](CppSQLite3DB &db) {
            db.execQuery("SELECT * FROM t").fieldDataType(3);
        }) << 1000 << QByteArray("CPPSQLITE_ERROR[1000]: Invalid field index requested");
        QTest::newRow("negative field index") << WrapperCall([](CppSQLite3DB &db) {
            db.execQuery("SELECT * FROM t").getIntField(-1);
        }) << 1000 << QByteArray("CPPSQLITE_ERROR[1000]: Invalid field index requested");
        // A default-constructed statement has nothing compiled behind it, and binding to it must
        // throw rather than reach SQLite.
        QTest::newRow("empty statement")
            << WrapperCall([](CppSQLite3DB &) { CppSQLite3Statement().bindBlob(1, nullptr, 0); })
            << 1000 << QByteArray("CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
        QTest::newRow("closed database")
            << WrapperCall([](CppSQLite3DB &) { CppSQLite3DB().execDML("SELECT 1"); }) << 1000
            << QByteArray("CPPSQLITE_ERROR[1000]: Database not open");
    }
    void failuresThrowTheirCodes()
    {
        QFETCH(WrapperCall, call);
        QFETCH(int, code);
        QFETCH(QByteArray, messageStart);
        const CppSQLite3Exception e = thrownBy([&] { call(m_db); });
        QCOMPARE(e.errorCode(), code);
        // Just the start is compared, because the rest of some messages is SQLite's own wording.
        QVERIFY2(QByteArray(e.errorMessage()).startsWith(messageStart), e.errorMessage());
        // The constraint row alone creates u; IF EXISTS lets the other rows pass through here.
        m_db.execDML("DROP TABLE IF EXISTS u");
    }

    void tableExistsTakesAnyName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << QByteArray("plain");
        QTest::newRow("single quote") << QByteArray("it's");
        // Pasted into the lookup as plain SQL, this name would make the condition true for any
        // table, and the first check below would find t.
        QTest::newRow("injection text") << QByteArray("x' OR '1'='1");
        QTest::newRow("longer than 300") << QByteArray(400, 'n');
    }
    void tableExistsTakesAnyName()
    {
        QFETCH(QByteArray, name);
        QVERIFY(!m_db.tableExists(name.constData()));
        // The double quotes make the name an identifier, so its blanks and single quotes are taken
        // literally.
        CppSQLite3Statement create
            = m_db.compileStatement(("CREATE TABLE \"" + name + "\" (v)").constData());
        create.execDML();
        QVERIFY(m_db.tableExists(name.constData()));
        m_db.execDML(("DROP TABLE \"" + name + "\"").constData());
    }

    void queryReadsRowsAndNulls()
    {
        CppSQLite3Query rows = m_db.execQuery("SELECT * FROM t ORDER BY id");
        QVERIFY(!rows.eof());
        QCOMPARE(rows.getIntField("id"), 1);
        QCOMPARE(QByteArray(rows.getStringField("Name")), QByteArray("one"));
        int length = -1;
        const unsigned char *blob = rows.getBlobField("data", length);
        // Compared by length, since the first byte is zero.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(blob), length),
                 QByteArray("\x00\xff", 2));
        rows.nextRow();
        QVERIFY(!rows.eof());
        // 5 is SQLITE_NULL: row 2 has no Name, so the getters below return the fallback they are
        // given.
        QCOMPARE(rows.fieldDataType(1), 5);
        QCOMPARE(QByteArray(rows.getStringField("Name", "none")), QByteArray("none"));
        QCOMPARE(rows.getIntField(1, -7), -7);
        QCOMPARE(rows.getInt64Field("data", -8), -8LL);
        rows.nextRow();
        QVERIFY(rows.eof());
        // A row holding NULL gives the fallback, unlike a scalar query without any row, which
        // throws.
        QCOMPARE(m_db.execScalar("SELECT NULL", 42), 42);
    }

    void copiedQueryHasOneOwner()
    {
        CppSQLite3Query first = m_db.execQuery("SELECT * FROM t");
        {
            // Copying moves the statement over: the new object reads on and the old one is empty,
            // so using it throws 1000.
            CppSQLite3Query second(first);
            QCOMPARE(second.getIntField(0), 1);
            QCOMPARE(thrownBy([&] { first.eof(); }).errorCode(), 1000);
            // Assignment hands the statement back the same way. When second goes out of scope it
            // must not finalize what first now owns.
            first = second;
            QCOMPARE(thrownBy([&] { second.eof(); }).errorCode(), 1000);
        }
        QCOMPARE(first.getIntField(0), 1);
        // Replacing the last owner finalizes the statement. Until then the running query would
        // block the DROP.
        first = CppSQLite3Query();
        // Close fails while any statement is left unfinalized.
        m_db.execDML("DROP TABLE t");
        m_db.close();
        m_db.open(m_dir.filePath(QStringLiteral("wrapper.db")));
        // cleanup drops t and would throw if it were not there.
        m_db.execDML("CREATE TABLE t (id)");
    }

    // A handle that cannot close while a query still runs on it must not outlive that query:
    // neither when the database is opened again nor when its object goes.
    void handlesInUseAreReleasedWithTheirLastQuery_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("opened again") << true;
        QTest::newRow("destroyed") << false;
    }
    void handlesInUseAreReleasedWithTheirLastQuery()
    {
        QFETCH(bool, reopen);
        // The file is named after the data row, so the rows do not share a file and its
        // descriptors.
        const QString first = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".db");
        // Declared outside the block so that the query outlives the database object it came from.
        CppSQLite3Query rows;
        {
            CppSQLite3DB db;
            db.open(first);
            db.execDML("CREATE TABLE a (x)");
            db.execDML("INSERT INTO a VALUES (1), (2)");
            // The query stands on the first of two rows, so it is still running when its database
            // is reopened or destroyed.
            rows = db.execQuery("SELECT x FROM a");
            QVERIFY(openDescriptorsOf(first) > 0);
            // The object must be usable on the second file at once, although the first handle
            // cannot close yet.
            if (reopen) {
                db.open(m_dir.filePath(QStringLiteral("second.db")));
                db.execDML("CREATE TABLE IF NOT EXISTS b (y)");
            }
        }
        // The query still reads from the first file until it is done.
        QCOMPARE(rows.getIntField(0), 1);
        QVERIFY(openDescriptorsOf(first) > 0);
        // This ends the last query on the first file, and its handle has to close with it,
        // bringing the count to 0.
        rows = CppSQLite3Query();
        QCOMPARE(openDescriptorsOf(first), 0);
    }

    void statementBindsAndReuses()
    {
        // Compiled once and run three times, so execDML must leave the statement ready for new
        // values.
        CppSQLite3Statement insert
            = m_db.compileStatement("INSERT INTO t (id, data) VALUES (?, ?)");
        const QByteArray bytes("\x01\x00\x02", 3);
        for (int id = 10; id < 13; ++id) {
            // The cast selects the 64-bit overload of bind.
            insert.bind(1, static_cast<long long>(id));
            insert.bindBlob(2, reinterpret_cast<const unsigned char *>(bytes.constData()),
                            bytes.size());
            QCOMPARE(insert.execDML(), 1);
        }
        insert.finalize();
        // Counts the blobs of ids 10, 11 and 12. Row 1 from init holds x'00ff' and does not match.
        QCOMPARE(m_db.execScalar("SELECT count(*) FROM t WHERE data = x'010002'"), 3);
    }

private:
    // Declared before the database and therefore destroyed after it, so the directory is removed
    // once the connection object is gone.
    QTemporaryDir m_dir;
    CppSQLite3DB m_db;
};

QTEST_GUILESS_MAIN(TestSqliteWrapper)
#include "tst_sqlitewrapper.moc"
