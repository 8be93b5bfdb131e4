#pragma once

#include "foundation/core/CppSQLite3Query.h"
#include "foundation/core/CppSQLite3Statement.h"

#include <QString>

struct sqlite3;

// One SQLite connection. Every operation throws CppSQLite3Exception on failure; the destructor
// closes the connection and never throws.
class CppSQLite3DB
{
public:
    static constexpr int kDefaultBusyTimeoutMs = 60000;

    CppSQLite3DB();
    CppSQLite3DB(const CppSQLite3DB &) = delete;
    CppSQLite3DB &operator=(const CppSQLite3DB &) = delete;
    ~CppSQLite3DB();

    // Opens or creates the file. A failed open keeps the handle SQLite returned, so the caller
    // still has to close().
    void open(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // How long a statement waits for another connection's lock; applied at every open.
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeoutMs; }

    int execDML(const char *sql);
    CppSQLite3Query execQuery(const char *sql);
    int execScalar(const char *sql, int nullValue = 0);
    CppSQLite3Statement compileStatement(const char *sql);
    // For statements kept and run many times: SQLite places them outside its lookaside memory.
    CppSQLite3Statement compilePersistentStatement(const char *sql);
    bool tableExists(const char *name);

private:
    void releaseHandle();
    CppSQLite3Statement compileWithFlags(const char *sql, unsigned int flags);
    void checkDatabase() const;
    static int scalarOf(const CppSQLite3Query &query, int nullValue);

    sqlite3 *m_db = nullptr;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
};
