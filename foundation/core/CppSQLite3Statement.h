#pragma once

#include "foundation/core/CppSQLite3Query.h"

struct sqlite3;
struct sqlite3_stmt;

// One compiled statement with its "?" parameters (numbered from 1). Every operation throws
// CppSQLite3Exception on failure. Copying hands the statement over and leaves the source empty.
class CppSQLite3Statement
{
public:
    CppSQLite3Statement();
    CppSQLite3Statement(sqlite3 *db, sqlite3_stmt *statement);
    CppSQLite3Statement(const CppSQLite3Statement &other);
    CppSQLite3Statement &operator=(const CppSQLite3Statement &other);
    ~CppSQLite3Statement();

    void bind(int parameter, const char *utf8Text);
    void bind(int parameter, const char16_t *utf16Text, int byteCount);
    void bind(int parameter, long long value);
    void bind(int parameter, double value);
    void bindBlob(int parameter, const unsigned char *data, int length);
    void bindNull(int parameter);
    // Unbinds every parameter, so a reused statement carries nothing of its last run.
    void clearBindings();

    int execDML();
    // Steps once and hands the statement to the query, which owns it from then on; this
    // statement is empty afterwards.
    CppSQLite3Query execQuery();

    void reset();
    void finalize();

private:
    void takeFrom(const CppSQLite3Statement &other);
    void finalizeQuietly();
    void checkDatabase() const;
    void checkStatement() const;
    void checkBind(int result) const;

    mutable sqlite3 *m_db = nullptr;
    mutable sqlite3_stmt *m_statement = nullptr;
};
