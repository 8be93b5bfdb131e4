/*
 * Wraps an SQLite prepared statement: construct, check ok, bind, step, then read the columns of
 * the current row. Parameters count from 1 but columns from 0. If preparing fails the statement
 * stays null, and step then returns an error code instead of a row.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

// One prepared statement of the stand-in services, finalized when it goes out of scope. Every
// value is bound, never written into the statement's text.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const char *sql)
    {
        sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~SqliteStatement() { sqlite3_finalize(m_statement); }
    // A copy would finalize the same statement twice.
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    bool ok() const { return m_statement != nullptr; }
    void bind(int index, const QString &text)
    {
        const QByteArray bytes = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because bytes is gone
        // when this method returns.
        sqlite3_bind_text(m_statement, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
    }
    void bind(int index, const QByteArray &blob)
    {
        sqlite3_bind_blob(m_statement, index, blob.constData(), blob.size(), SQLITE_TRANSIENT);
    }
    void bind(int index, qint64 value) { sqlite3_bind_int64(m_statement, index, value); }
    int step() { return sqlite3_step(m_statement); }
    QString text(int column) const
    {
        // The pointer from SQLite is valid only until the next step or finalize, so the text is
        // copied. A NULL column gives an empty string.
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)));
    }
    QByteArray blob(int column) const
    {
        // The blob is fetched before its size, so that the size belongs to the value in blob form.
        // An empty or NULL blob comes back as a null pointer with size 0, which makes an empty
        // array.
        const void *data = sqlite3_column_blob(m_statement, column);
        return QByteArray(static_cast<const char *>(data),
                          sqlite3_column_bytes(m_statement, column));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }

private:
    sqlite3_stmt *m_statement = nullptr;
};
