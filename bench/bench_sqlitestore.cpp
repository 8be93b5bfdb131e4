// 10,000 single-row inserts in one transaction: through SqliteStore, against the same rows
// through one raw statement prepared once and re-bound per row (the floor the store aims for),
// and as SQL text through raw sqlite3_exec.
#include "foundation/core/SqliteStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Three ways of writing the same rows are timed over the same steps: remove the old file, open a
// new one, create the table, insert inside one transaction and commit. Opening and creating are
// part of the measured time in all three, so the differences come from how each row reaches
// SQLite.
constexpr int kRows = 10000;

// Removes the file of the previous iteration, so that each one starts without a table and CREATE
// TABLE does not meet an existing one. The database must be closed before this is called again.
QString freshPath(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    QFile::remove(path);
    return path;
}

void storeInserts(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        SqliteStore store;
        store.open(freshPath(dir), true);
        store.createTable(QStringLiteral("pictures"), QStringLiteral("id INTEGER, name TEXT"));
        // One transaction around all rows means one commit; without it each insert would commit by
        // itself and that cost would hide the rest.
        store.beginTransaction();
        for (int i = 0; i < kRows; ++i)
            store.insert(QStringLiteral("pictures"), QStringLiteral("id, name"),
                         { i, QStringLiteral("picture_%1.jpg").arg(i) });
        if (!store.commitTransaction())
            state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void rawExecInserts(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open(freshPath(dir).toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE pictures (id INTEGER, name TEXT)", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
        for (int i = 0; i < kRows; ++i) {
            char *sql
                = sqlite3_mprintf("INSERT INTO pictures (id, name) VALUES (%d,%Q)", i,
                                  QStringLiteral("picture_%1.jpg").arg(i).toUtf8().constData());
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            sqlite3_free(sql);
        }
        if (sqlite3_exec(db, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The SQL is parsed once, and each row costs only two binds, a step and a reset.
void rawPreparedOnceInserts(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open(freshPath(dir).toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE pictures (id INTEGER, name TEXT)", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO pictures (id, name) VALUES (?,?)", -1, &insert,
                           nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray name = QStringLiteral("picture_%1.jpg").arg(i).toUtf8();
            sqlite3_bind_int64(insert, 1, i);
            // -1 reads up to the terminating zero; SQLITE_TRANSIENT makes SQLite copy the text, so
            // the statement does not depend on the life of name.
            sqlite3_bind_text(insert, 2, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(insert);
        }
        // sqlite3_close refuses to close a connection that still has an open statement.
        sqlite3_finalize(insert);
        if (sqlite3_exec(db, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

// Times are for all 10,000 rows: 1 ms here is 0.1 µs a row.
BENCHMARK(storeInserts)->Unit(benchmark::kMillisecond);
BENCHMARK(rawPreparedOnceInserts)->Unit(benchmark::kMillisecond);
BENCHMARK(rawExecInserts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
