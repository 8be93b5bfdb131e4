#pragma once

#include "foundation/core/CppSQLite3Query.h"

#include <QByteArray>
#include <QString>

// The rows that SqliteStore::select and SqliteStore::selectOne produce. Reads never throw: a
// failed read gives the default, a failed step counts as the end of the rows.
class SqliteQuery
{
public:
    SqliteQuery();
    SqliteQuery(const SqliteQuery &) = delete;
    SqliteQuery &operator=(const SqliteQuery &) = delete;

    bool atEnd() const;
    bool nextRow();

    QString stringField(const QString &column, const QString &defaultValue = QString()) const;
    QString stringField(int column, const QString &defaultValue = QString()) const;
    int intField(const QString &column, int defaultValue = 0) const;
    int intField(int column, int defaultValue = 0) const;
    qint64 int64Field(const QString &column, qint64 defaultValue = 0) const;
    QByteArray blobField(const QString &column, int &length) const;

private:
    friend class SqliteStore;

    // Takes over the statement of the given query.
    void assign(const CppSQLite3Query &query);
    template<typename Read, typename Result> Result readOr(Read read, Result defaultValue) const;

    CppSQLite3Query m_query;
};
