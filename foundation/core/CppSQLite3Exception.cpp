/*
 * Builds the error text when the exception is created, so it no longer depends on the connection
 * or on the caller's detail. Each object owns its own copy of the text, allocated and freed
 * through SQLite. Code 1000 with "Database not open" reads "CPPSQLITE_ERROR[1000]: Database not
 * open".
 */
#include "foundation/core/CppSQLite3Exception.h"

#include <sqlite3.h>
#include <utility>

CppSQLite3Exception::CppSQLite3Exception(int errorCode, const char *detail, bool freeDetail)
    : m_errorCode(errorCode)
    , m_message(sqlite3_mprintf("%s[%d]: %s", errorCodeAsString(errorCode), errorCode,
                                detail ? detail : ""))
{
    // The message already holds a copy of the detail, so the original can go.
    if (freeDetail && detail)
        sqlite3_free(const_cast<char *>(detail));
}

CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception &other)
    : m_errorCode(other.m_errorCode)
    , m_message(other.m_message ? sqlite3_mprintf("%s", other.m_message) : nullptr)
{
}

CppSQLite3Exception &CppSQLite3Exception::operator=(const CppSQLite3Exception &other)
{
    // Swapping with a copy lets the copy's destructor free the old text, and makes self-assignment
    // harmless.
    CppSQLite3Exception copy(other);
    std::swap(m_errorCode, copy.m_errorCode);
    std::swap(m_message, copy.m_message);
    return *this;
}

CppSQLite3Exception::~CppSQLite3Exception()
{
    sqlite3_free(m_message);
}

const char *CppSQLite3Exception::errorCodeAsString(int errorCode)
{
    // The position is the result code, so the order must stay: 5 gives "SQLITE_BUSY". Codes beyond
    // the table go through the switch.
    static const char *const kNames[] = {
        "SQLITE_OK",       "SQLITE_ERROR",     "SQLITE_INTERNAL", "SQLITE_PERM",
        "SQLITE_ABORT",    "SQLITE_BUSY",      "SQLITE_LOCKED",   "SQLITE_NOMEM",
        "SQLITE_READONLY", "SQLITE_INTERRUPT", "SQLITE_IOERR",    "SQLITE_CORRUPT",
        "SQLITE_NOTFOUND", "SQLITE_FULL",      "SQLITE_CANTOPEN", "SQLITE_PROTOCOL",
        "SQLITE_EMPTY",    "SQLITE_SCHEMA",    "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE",    "SQLITE_NOLFS",    "SQLITE_AUTH",
        "SQLITE_FORMAT",   "SQLITE_RANGE",
    };
    constexpr int kNamedCount = int(sizeof(kNames) / sizeof(kNames[0]));
    if (errorCode >= 0 && errorCode < kNamedCount)
        return kNames[errorCode];
    switch (errorCode) {
    case SQLITE_ROW:
        return "SQLITE_ROW";
    case SQLITE_DONE:
        return "SQLITE_DONE";
    case kWrapperError:
        return "CPPSQLITE_ERROR";
    default:
        return "UNKNOWN_ERROR";
    }
}
