/*
 * Manages one SQLite connection and runs SQL on it. execDML passes its text straight to SQLite,
 * while the other calls compile a statement first and let it produce a query. m_db is null while
 * nothing is open, and checkDatabase turns a call in that state into an exception.
 */
#include "foundation/core/CppSQLite3DB.h"

#include "foundation/core/CppSQLite3Exception.h"

#include <sqlite3.h>

CppSQLite3DB::CppSQLite3DB() = default;

// A handle that statements still use cannot close at once; the deferred close frees it (and its
// file) when the last of them is finalized, where a plain close would leave it behind for good.
CppSQLite3DB::~CppSQLite3DB()
{
    releaseHandle();
}

void CppSQLite3DB::releaseHandle()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void CppSQLite3DB::open(const QString &path)
{
    // Opening again replaces the handle held so far (also the one a failed open left behind).
    releaseHandle();
    const int code = sqlite3_open16(path.utf16(), &m_db);
    if (code != SQLITE_OK)
        throw CppSQLite3Exception(code, sqlite3_errmsg(m_db));
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
}

void CppSQLite3DB::close()
{
    if (!m_db)
        return;
    // SQLite refuses this close while statements are unfinalized. m_db is then kept, so the caller
    // can finalize them and close again.
    if (sqlite3_close(m_db) != SQLITE_OK)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Unable to close database");
    m_db = nullptr;
}

void CppSQLite3DB::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
}

void CppSQLite3DB::checkDatabase() const
{
    if (!m_db)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Database not open");
}

int CppSQLite3DB::execDML(const char *sql)
{
    checkDatabase();
    char *error = nullptr;
    const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK)
        throw CppSQLite3Exception(code, error, true);
    // Counts the rows of the latest INSERT, UPDATE or DELETE; a statement such as CREATE TABLE
    // leaves the earlier count standing.
    return sqlite3_changes(m_db);
}

CppSQLite3Query CppSQLite3DB::execQuery(const char *sql)
{
    // The temporary statement hands its handle to the query, so its destructor finalizes nothing.
    return compileStatement(sql).execQuery();
}

int CppSQLite3DB::scalarOf(const CppSQLite3Query &query, int nullValue)
{
    // No row at all is an error, whereas a NULL in the first column gives nullValue.
    if (query.eof() || query.numFields() < 1)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Invalid scalar query");
    return query.getIntField(0, nullValue);
}

int CppSQLite3DB::execScalar(const char *sql, int nullValue)
{
    return scalarOf(execQuery(sql), nullValue);
}

CppSQLite3Statement CppSQLite3DB::compileStatement(const char *sql)
{
    return compileWithFlags(sql, 0);
}

CppSQLite3Statement CppSQLite3DB::compilePersistentStatement(const char *sql)
{
    return compileWithFlags(sql, SQLITE_PREPARE_PERSISTENT);
}

CppSQLite3Statement CppSQLite3DB::compileWithFlags(const char *sql, unsigned int flags)
{
    checkDatabase();
    sqlite3_stmt *statement = nullptr;
    // Only the first statement in sql is compiled. Text without any SQL succeeds with a null
    // handle, which the statement's own checks reject on use.
    const int code = sqlite3_prepare_v3(m_db, sql, -1, flags, &statement, nullptr);
    if (code != SQLITE_OK)
        throw CppSQLite3Exception(code, sqlite3_errmsg(m_db));
    return CppSQLite3Statement(m_db, statement);
}

bool CppSQLite3DB::tableExists(const char *name)
{
    // count(*) yields a row even when nothing matches, so a missing table reads as 0 instead of
    // throwing.
    CppSQLite3Statement statement
        = compileStatement("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
    statement.bind(1, name);
    return scalarOf(statement.execQuery(), 0) > 0;
}
