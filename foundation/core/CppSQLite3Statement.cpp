/*
 * Binds values to a compiled statement and runs it. execDML resets the statement afterwards, so it
 * can be bound and run again, while execQuery gives the handle away to the query it returns.
 * Copying also moves the handle, so at most one object finalizes it. Calls on an object left
 * without a handle throw, except finalize(), which does nothing.
 */
#include "foundation/core/CppSQLite3Statement.h"

#include "foundation/core/CppSQLite3Exception.h"

#include <sqlite3.h>

CppSQLite3Statement::CppSQLite3Statement() = default;

CppSQLite3Statement::CppSQLite3Statement(sqlite3 *db, sqlite3_stmt *statement)
    : m_db(db)
    , m_statement(statement)
{
}

CppSQLite3Statement::CppSQLite3Statement(const CppSQLite3Statement &other)
{
    takeFrom(other);
}

CppSQLite3Statement &CppSQLite3Statement::operator=(const CppSQLite3Statement &other)
{
    if (&other != this) {
        finalizeQuietly();
        takeFrom(other);
    }
    return *this;
}

CppSQLite3Statement::~CppSQLite3Statement()
{
    finalizeQuietly();
}

void CppSQLite3Statement::takeFrom(const CppSQLite3Statement &other)
{
    // The source keeps its m_db, so using it later fails in checkStatement and not in
    // checkDatabase.
    m_db = other.m_db;
    m_statement = other.m_statement;
    other.m_statement = nullptr;
}

void CppSQLite3Statement::finalizeQuietly()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

void CppSQLite3Statement::checkDatabase() const
{
    if (!m_db)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Database not open");
}

void CppSQLite3Statement::checkStatement() const
{
    if (!m_statement)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                                  "Null Virtual Machine pointer");
}

void CppSQLite3Statement::checkBind(int result) const
{
    if (result != SQLITE_OK)
        throw CppSQLite3Exception(result, sqlite3_errmsg(m_db));
}

void CppSQLite3Statement::bind(int parameter, const char *utf8Text)
{
    checkStatement();
    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text during the call, so the
    // caller's buffer may go right after; a null pointer binds NULL.
    checkBind(sqlite3_bind_text(m_statement, parameter, utf8Text, -1, SQLITE_TRANSIENT));
}

void CppSQLite3Statement::bind(int parameter, const char16_t *utf16Text, int byteCount)
{
    checkStatement();
    // The length is in bytes, not characters: three UTF-16 units need 6. A negative count reads up
    // to the terminator.
    checkBind(sqlite3_bind_text16(m_statement, parameter, utf16Text, byteCount, SQLITE_TRANSIENT));
}

void CppSQLite3Statement::bind(int parameter, long long value)
{
    checkStatement();
    checkBind(sqlite3_bind_int64(m_statement, parameter, value));
}

void CppSQLite3Statement::bind(int parameter, double value)
{
    checkStatement();
    checkBind(sqlite3_bind_double(m_statement, parameter, value));
}

void CppSQLite3Statement::bindBlob(int parameter, const unsigned char *data, int length)
{
    checkStatement();
    if (sqlite3_bind_blob(m_statement, parameter, data, length, SQLITE_TRANSIENT) != SQLITE_OK)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Error binding blob param");
}

void CppSQLite3Statement::bindNull(int parameter)
{
    checkStatement();
    checkBind(sqlite3_bind_null(m_statement, parameter));
}

void CppSQLite3Statement::clearBindings()
{
    checkStatement();
    // Sets the parameters back to NULL, which reset() does not do.
    sqlite3_clear_bindings(m_statement);
}

int CppSQLite3Statement::execDML()
{
    checkDatabase();
    checkStatement();
    if (sqlite3_step(m_statement) != SQLITE_DONE) {
        // Resetting returns the failed step's error code and makes the statement ready for another
        // try.
        const int code = sqlite3_reset(m_statement);
        throw CppSQLite3Exception(code, sqlite3_errmsg(m_db));
    }
    const int changes = sqlite3_changes(m_db);
    // Ends this run so that new values can be bound; the old bindings stay until replaced.
    reset();
    return changes;
}

CppSQLite3Query CppSQLite3Statement::execQuery()
{
    checkDatabase();
    checkStatement();
    // The first step happens here, so errors in running the query surface now and the query starts
    // on its first row.
    const int result = sqlite3_step(m_statement);
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        const int code = sqlite3_reset(m_statement);
        throw CppSQLite3Exception(code, sqlite3_errmsg(m_db));
    }
    sqlite3_stmt *statement = m_statement;
    // From here the query finalizes the statement. Running it again takes a newly compiled one.
    m_statement = nullptr;
    return CppSQLite3Query(m_db, statement, result == SQLITE_DONE);
}

void CppSQLite3Statement::reset()
{
    checkStatement();
    const int code = sqlite3_reset(m_statement);
    if (code != SQLITE_OK)
        throw CppSQLite3Exception(code, sqlite3_errmsg(m_db));
}

void CppSQLite3Statement::finalize()
{
    if (!m_statement)
        return;
    const int code = sqlite3_finalize(m_statement);
    // Cleared before the possible throw, because SQLite has freed the statement even when it
    // reports an error.
    m_statement = nullptr;
    if (code != SQLITE_OK)
        throw CppSQLite3Exception(code, sqlite3_errmsg(m_db));
}
