#pragma once

// A failed SQLite call or a misuse of the wrapper, thrown by the CppSQLite3 classes. The message
// reads "<code name>[<code>]: <detail>" and is allocated by SQLite's formatter.
class CppSQLite3Exception
{
public:
    // The wrapper's own failures, outside SQLite's result codes.
    static constexpr int kWrapperError = 1000;

    // When freeDetail is set the detail was allocated by SQLite (sqlite3_exec's error text) and
    // the exception takes it over.
    CppSQLite3Exception(int errorCode, const char *detail, bool freeDetail = false);
    CppSQLite3Exception(const CppSQLite3Exception &other);
    CppSQLite3Exception &operator=(const CppSQLite3Exception &other);
    ~CppSQLite3Exception();

    int errorCode() const { return m_errorCode; }
    const char *errorMessage() const { return m_message; }

    static const char *errorCodeAsString(int errorCode);

private:
    int m_errorCode;
    char *m_message;
};
