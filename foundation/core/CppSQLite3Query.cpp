/*
 * Steps through a statement's rows and reads their columns. The statement arrives already stepped
 * once, so the first row is current at once: callers read while eof() is false and call nextRow()
 * after each row. Accessors by name look up the index and go on to the versions by index, which
 * check the statement and the column range before asking SQLite.
 */
#include "foundation/core/CppSQLite3Query.h"

#include "foundation/core/CppSQLite3Exception.h"

#include <cstring>
#include <sqlite3.h>

CppSQLite3Query::CppSQLite3Query() = default;

// atEnd tells whether the step already made found no row. With ownsStatement false, the destructor
// and finalize() leave the statement alone.
CppSQLite3Query::CppSQLite3Query(sqlite3 *db, sqlite3_stmt *statement, bool atEnd,
                                 bool ownsStatement)
    : m_db(db)
    , m_statement(statement)
    , m_eof(atEnd)
    , m_columnCount(statement ? sqlite3_column_count(statement) : 0)
    , m_ownsStatement(ownsStatement)
{
}

CppSQLite3Query::CppSQLite3Query(const CppSQLite3Query &other)
{
    takeFrom(other);
}

CppSQLite3Query &CppSQLite3Query::operator=(const CppSQLite3Query &other)
{
    // Without this test, self-assignment would finalize the very statement it is about to take.
    if (&other != this) {
        finalizeQuietly();
        takeFrom(other);
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query()
{
    finalizeQuietly();
}

void CppSQLite3Query::takeFrom(const CppSQLite3Query &other)
{
    // Overwrites the members without releasing anything, so a statement held before must be
    // finalized first.
    m_db = other.m_db;
    m_statement = other.m_statement;
    m_eof = other.m_eof;
    m_columnCount = other.m_columnCount;
    m_ownsStatement = other.m_ownsStatement;
    other.m_statement = nullptr;
    other.m_ownsStatement = false;
}

void CppSQLite3Query::finalizeQuietly()
{
    if (m_statement && m_ownsStatement)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_ownsStatement = false;
}

void CppSQLite3Query::checkStatement() const
{
    if (!m_statement)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                                  "Null Virtual Machine pointer");
}

void CppSQLite3Query::checkColumn(int column) const
{
    checkStatement();
    if (column < 0 || column >= m_columnCount)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                                  "Invalid field index requested");
}

bool CppSQLite3Query::eof() const
{
    // An empty query throws here instead of reporting its end, although m_eof starts as true.
    checkStatement();
    return m_eof;
}

void CppSQLite3Query::nextRow()
{
    checkStatement();
    // Call this only while eof() is false, as stepping past the end can start the statement over.
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_DONE) {
        m_eof = true;
        return;
    }
    if (result == SQLITE_ROW)
        return;
    // Finalizing returns the failed step's error code. The pointer is cleared before the throw so
    // that the destructor does not finalize it again.
    const int code = sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_ownsStatement = false;
    throw CppSQLite3Exception(code, sqlite3_errmsg(m_db));
}

void CppSQLite3Query::finalize()
{
    if (!m_statement || !m_ownsStatement)
        return;
    // The statement is gone even when this returns an error, which is the one its last step met.
    const int code = sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_ownsStatement = false;
    if (code != SQLITE_OK)
        throw CppSQLite3Exception(code, sqlite3_errmsg(m_db));
}

int CppSQLite3Query::numFields() const
{
    checkStatement();
    return m_columnCount;
}

int CppSQLite3Query::fieldIndex(const char *name) const
{
    checkStatement();
    if (name) {
        for (int column = 0; column < m_columnCount; ++column) {
            const char *columnName = sqlite3_column_name(m_statement, column);
            // The match is case-sensitive, and the first of several columns with the same name
            // wins.
            if (columnName && std::strcmp(name, columnName) == 0)
                return column;
        }
    }
    throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Invalid field name requested");
}

const char *CppSQLite3Query::fieldName(int column) const
{
    checkColumn(column);
    return sqlite3_column_name(m_statement, column);
}

int CppSQLite3Query::fieldDataType(int column) const
{
    checkColumn(column);
    return sqlite3_column_type(m_statement, column);
}

bool CppSQLite3Query::fieldIsNull(int column) const
{
    return fieldDataType(column) == SQLITE_NULL;
}

int CppSQLite3Query::getIntField(int column, int nullValue) const
{
    // SQLite converts other types and keeps only the lower 32 bits: 4294967297 reads as 1, so
    // large values need getInt64Field.
    return fieldIsNull(column) ? nullValue : sqlite3_column_int(m_statement, column);
}

int CppSQLite3Query::getIntField(const char *name, int nullValue) const
{
    return getIntField(fieldIndex(name), nullValue);
}

long long CppSQLite3Query::getInt64Field(int column, long long nullValue) const
{
    return fieldIsNull(column) ? nullValue : sqlite3_column_int64(m_statement, column);
}

long long CppSQLite3Query::getInt64Field(const char *name, long long nullValue) const
{
    return getInt64Field(fieldIndex(name), nullValue);
}

const char *CppSQLite3Query::getStringField(int column, const char *nullValue) const
{
    if (fieldIsNull(column))
        return nullValue;
    // The text belongs to SQLite and lasts only until the next step or finalize, so copy it to
    // keep it.
    return reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
}

const char *CppSQLite3Query::getStringField(const char *name, const char *nullValue) const
{
    return getStringField(fieldIndex(name), nullValue);
}

const unsigned char *CppSQLite3Query::getBlobField(int column, int &length) const
{
    checkColumn(column);
    const auto *bytes
        = static_cast<const unsigned char *>(sqlite3_column_blob(m_statement, column));
    // The size is asked for after the blob, since fetching the blob can convert the value. NULL
    // and empty blobs give a null pointer and length 0.
    length = sqlite3_column_bytes(m_statement, column);
    return bytes;
}

const unsigned char *CppSQLite3Query::getBlobField(const char *name, int &length) const
{
    return getBlobField(fieldIndex(name), length);
}
