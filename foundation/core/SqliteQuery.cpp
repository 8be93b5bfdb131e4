/*
 * Wraps a row cursor so that reading a result needs no exception handling. The store hands the
 * cursor in through assign; the caller then loops on atEnd and nextRow and reads columns by name
 * or position. The column reads pass through readOr, which turns the end of the rows or a throw
 * into the caller's default.
 */
#include "foundation/core/SqliteQuery.h"

#include "foundation/core/CppSQLite3Exception.h"

SqliteQuery::SqliteQuery() = default;

void SqliteQuery::assign(const CppSQLite3Query &query)
{
    m_query = query;
}

bool SqliteQuery::atEnd() const
{
    try {
        return m_query.eof();
    } catch (...) {
        return true;
    }
}

// The result is true even after a step that threw, so loops must test atEnd instead.
bool SqliteQuery::nextRow()
{
    try {
        m_query.nextRow();
    } catch (...) {
    }
    return true;
}

template<typename Read, typename Result>
Result SqliteQuery::readOr(Read read, Result defaultValue) const
{
    // The end test sits inside the try because eof can throw too.
    try {
        if (m_query.eof())
            return defaultValue;
        return read();
    } catch (...) {
        return defaultValue;
    }
}

QString SqliteQuery::stringField(const QString &column, const QString &defaultValue) const
{
    return readOr(
        [&] { return stringField(m_query.fieldIndex(column.toUtf8().constData()), defaultValue); },
        defaultValue);
}

QString SqliteQuery::stringField(int column, const QString &defaultValue) const
{
    return readOr(
        [&] {
            const char *text = m_query.getStringField(column, nullptr);
            return text ? QString::fromUtf8(text) : defaultValue;
        },
        defaultValue);
}

int SqliteQuery::intField(const QString &column, int defaultValue) const
{
    return readOr([&] { return m_query.getIntField(column.toUtf8().constData(), defaultValue); },
                  defaultValue);
}

int SqliteQuery::intField(int column, int defaultValue) const
{
    return readOr([&] { return m_query.getIntField(column, defaultValue); }, defaultValue);
}

qint64 SqliteQuery::int64Field(const QString &column, qint64 defaultValue) const
{
    return readOr(
        [&] { return qint64(m_query.getInt64Field(column.toUtf8().constData(), defaultValue)); },
        defaultValue);
}

QByteArray SqliteQuery::blobField(const QString &column, int &length) const
{
    // Zeroed first, so at the end of the rows the caller does not see the length of an earlier
    // blob.
    length = 0;
    return readOr(
        [&] {
            const unsigned char *bytes = m_query.getBlobField(column.toUtf8().constData(), length);
            // Copies the bytes, so the array stays valid after the next step.
            return QByteArray(reinterpret_cast<const char *>(bytes), bytes ? length : 0);
        },
        QByteArray());
}
