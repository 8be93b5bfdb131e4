#pragma once

#include "foundation/core/CppSQLite3DB.h"
#include "foundation/core/SqliteQuery.h"

#include <QMutex>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <map>
#include <memory>

// One SQLite file of the program: opened (and, on request, repaired by recreating it empty),
// written and queried. Operations answer false instead of throwing.
//
// Statement texts are assembled from table names, column names, column definitions and
// conditions; these pieces must come from the program's own fixed code, never from data. Every
// value is a "?" placeholder in those pieces and travels in the values list, bound in order
// (invalid QVariant = NULL, QString = text, QByteArray = blob, integers and bool = 64-bit
// integer, floating point = real).
//
// Writes keep their compiled statement per statement text, so a batch of rows compiles its
// statement once; the kept statements are finalized before every close.
//
// The store takes no lock; one thread uses it at a time, or its users lock mutex().
class SqliteStore
{
public:
    SqliteStore();
    ~SqliteStore();
    SqliteStore(const SqliteStore &) = delete;
    SqliteStore &operator=(const SqliteStore &) = delete;

    bool open(const QString &path, bool repair);
    void close();
    bool isOpen() const { return m_opened; }
    QString path() const { return m_path; }
    QMutex &mutex() { return m_mutex; }

    // How long a statement waits for another connection's lock; takes effect at once and at
    // every later open.
    void setBusyTimeout(int milliseconds);

    // From the next open on, the file keeps a write-ahead log and syncs only when the log is
    // copied back: a commit survives the process being killed, not a power cut. For stores
    // written often from the GUI thread.
    void useWriteAheadLog() { m_writeAheadLog = true; }

    // Whether the last write that failed found the file damaged (reads of such a file can
    // still work). Such a store is never written again until repaired.
    bool lastWriteFoundDamage() const { return m_lastWriteFoundDamage; }
    // Starts the file afresh and empty, as open does with a damaged file when asked to repair.
    bool recreateEmpty();

    bool tableExists(const QString &name, bool &exists);
    bool hasColumn(const QString &table, const QString &column);
    bool createTable(const QString &name, const QString &columnDefinitions);
    bool dropTable(const QString &name);

    bool insert(const QString &table, const QString &columns, const QVariantList &values);
    // assignments holds "column = ?" pieces; values binds them first, then the condition's.
    bool update(const QString &table, const QString &assignments, const QString &condition,
                const QVariantList &values);
    bool remove(const QString &table, const QString &condition, const QVariantList &values);
    bool count(const QString &table, const QString &condition, const QVariantList &values,
               int &count);
    bool select(const QString &table, SqliteQuery &query, const QString &condition = QString(),
                const QVariantList &values = QVariantList(), const QString &tail = QString());
    bool selectOne(const QString &table, SqliteQuery &query, const QString &condition = QString(),
                   const QVariantList &values = QVariantList(), const QString &tail = QString());

    bool execWithRetry(const QString &sql);
    bool beginTransaction();
    bool commitTransaction();
    // Callers roll back when a statement of the batch failed, so that no later commit writes
    // a partial batch.
    bool rollbackTransaction();
    bool inTransaction() const { return m_inTransaction; }

    // The one operation that lets CppSQLite3Exception through: blob writers bind to the
    // statement and handle the exception themselves.
    void compileStatement(CppSQLite3Statement &statement, const QString &sql);

private:
    int openDatabase();
    int probeDatabase();
    bool recreate();
    void closeQuietly();
    void applyJournalMode();
    template<typename Run> bool attemptWrite(Run run);
    bool runValues(const QString &sql, const QVariantList &values);
    bool runQuery(const QString &sql, const QVariantList &values, SqliteQuery &query);
    bool runTransactionStatement(const char *sql);
    CppSQLite3Statement prepare(const QString &sql, const QVariantList &values);
    CppSQLite3Statement &keptStatement(const QString &sql);
    void finalizeKeptStatements();

    QString m_path;
    CppSQLite3DB m_db;
    // Declared after m_db, so the statements go before the connection they belong to.
    std::map<QString, std::unique_ptr<CppSQLite3Statement>> m_keptStatements;
    QMutex m_mutex;
    std::atomic<bool> m_opened { false };
    std::atomic<bool> m_inTransaction { false };
    bool m_writeAheadLog = false;
    bool m_lastWriteFoundDamage = false;
};

// The text with every "'" doubled, for callers that show or compare SQL literals; the store's
// own statements carry no values in their text.
QString sqlEscapeQuotes(const QString &text);
