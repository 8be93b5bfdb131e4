#pragma once

struct sqlite3;
struct sqlite3_stmt;

// The rows of one executed statement. Every accessor throws CppSQLite3Exception on failure.
//
// A query has a single owner of its statement: copying or assigning hands the statement over and
// leaves the source empty, so a query can be returned by value and the statement is finalized
// exactly once.
class CppSQLite3Query
{
public:
    CppSQLite3Query();
    CppSQLite3Query(sqlite3 *db, sqlite3_stmt *statement, bool atEnd, bool ownsStatement = true);
    CppSQLite3Query(const CppSQLite3Query &other);
    CppSQLite3Query &operator=(const CppSQLite3Query &other);
    ~CppSQLite3Query();

    bool eof() const;
    void nextRow();
    void finalize();

    int numFields() const;
    int fieldIndex(const char *name) const;
    const char *fieldName(int column) const;
    int fieldDataType(int column) const;
    bool fieldIsNull(int column) const;

    int getIntField(int column, int nullValue = 0) const;
    int getIntField(const char *name, int nullValue = 0) const;
    long long getInt64Field(int column, long long nullValue = 0) const;
    long long getInt64Field(const char *name, long long nullValue = 0) const;
    const char *getStringField(int column, const char *nullValue = "") const;
    const char *getStringField(const char *name, const char *nullValue = "") const;
    const unsigned char *getBlobField(int column, int &length) const;
    const unsigned char *getBlobField(const char *name, int &length) const;

private:
    void takeFrom(const CppSQLite3Query &other);
    void finalizeQuietly();
    void checkStatement() const;
    void checkColumn(int column) const;

    // Mutable because a copy takes the statement away from its source.
    mutable sqlite3 *m_db = nullptr;
    mutable sqlite3_stmt *m_statement = nullptr;
    mutable bool m_eof = true;
    mutable int m_columnCount = 0;
    mutable bool m_ownsStatement = false;
};
