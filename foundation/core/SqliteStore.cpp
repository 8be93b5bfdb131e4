/*
 * Opens, repairs, writes and queries one SQLite file. Table writes go through runValues, which
 * binds the values to a statement kept per text and runs it under attemptWrite with one retry;
 * reads go through runQuery, which compiles a new statement and hands its rows to a SqliteQuery.
 * Both refuse while m_opened is false, so open must succeed first. Begin, commit and rollback
 * share m_inTransaction, which they move only when their statement succeeded.
 */
#include "foundation/core/SqliteStore.h"

#include "foundation/core/CppSQLite3Exception.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace {

// Enough for every write text of a store; a store that builds more texts starts the set afresh.
constexpr std::size_t kMaxKeptStatements = 64;

// Extended result codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// is 11, SQLITE_CORRUPT, so such variants count as damage too.
bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

template<typename Run> int attemptForCode(Run run)
{
    try {
        run();
        return SQLITE_OK;
    } catch (const CppSQLite3Exception &e) {
        return e.errorCode();
    } catch (...) {
        // SQLITE_ERROR is not a damage code, so an unknown exception never leads to the file being
        // recreated.
        return SQLITE_ERROR;
    }
}

// The log and the lock table of the file, and a rollback journal: left beside a fresh file they
// would be played into it.
void removeCompanionFiles(const QString &path)
{
    for (const char *suffix : { "-wal", "-shm", "-journal" })
        QFile::remove(path + QLatin1String(suffix));
}

// "WHERE 1" holds for every row, so update and remove with an empty condition touch the whole
// table.
QString whereClause(const QString &condition)
{
    return condition.isEmpty() ? QStringLiteral("1") : condition;
}

template<typename Run> bool attempt(Run run)
{
    try {
        run();
        return true;
    } catch (...) {
        return false;
    }
}

// Parameters count from 1. Only an invalid QVariant gives NULL; a null QString is still a valid
// QVariant and takes the text branch.
void bindValue(CppSQLite3Statement &statement, int parameter, const QVariant &value)
{
    if (!value.isValid()) {
        statement.bindNull(parameter);
        return;
    }
    switch (value.userType()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        // The length is in bytes, not characters: "abc" passes 3 * 2 = 6.
        statement.bind(parameter, reinterpret_cast<const char16_t *>(text.utf16()),
                       int(text.size() * sizeof(char16_t)));
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        statement.bindBlob(parameter, reinterpret_cast<const unsigned char *>(bytes.constData()),
                           bytes.size());
        break;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        statement.bind(parameter, static_cast<long long>(value.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        statement.bind(parameter, value.toDouble());
        break;
    default:
        statement.bind(parameter, value.toString().toUtf8().constData());
        break;
    }
}

} // namespace

SqliteStore::SqliteStore() = default;

SqliteStore::~SqliteStore()
{
    finalizeKeptStatements();
}

// sqlite3_close fails with SQLITE_BUSY while a statement is unfinalized, so this has to come
// before closing. References obtained from keptStatement dangle afterwards.
void SqliteStore::finalizeKeptStatements()
{
    m_keptStatements.clear();
}

void SqliteStore::setBusyTimeout(int milliseconds)
{
    m_db.setBusyTimeout(milliseconds);
}

int SqliteStore::openDatabase()
{
    return attemptForCode([this] { m_db.open(m_path); });
}

// The table name does not matter: the lookup makes SQLite read the schema, and only the resulting
// code is used.
int SqliteStore::probeDatabase()
{
    return attemptForCode([this] { m_db.tableExists("test"); });
}

// A file that cannot take the log (a read-only folder) stays in its own mode, still usable.
void SqliteStore::applyJournalMode()
{
    if (m_writeAheadLog)
        attempt([this] { m_db.execDML("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"); });
}

void SqliteStore::closeQuietly()
{
    finalizeKeptStatements();
    attempt([this] { m_db.close(); });
}

// The old connection must go before its file. The companions are removed only once the file itself
// is gone, so a file that cannot be deleted keeps its log. A missing file also gives false.
bool SqliteStore::recreate()
{
    closeQuietly();
    if (!QDir().remove(m_path))
        return false;
    removeCompanionFiles(m_path);
    return openDatabase() == SQLITE_OK;
}

// Works on m_path, which open keeps even when it fails, so a store that would not open can still
// be started afresh.
bool SqliteStore::recreateEmpty()
{
    m_inTransaction = false;
    m_lastWriteFoundDamage = false;
    m_opened = recreate();
    if (m_opened)
        applyJournalMode();
    else
        closeQuietly();
    return m_opened;
}

bool SqliteStore::open(const QString &path, bool repair)
{
    m_opened = false;
    m_inTransaction = false;
    m_lastWriteFoundDamage = false;
    closeQuietly();
    m_path = path;
    // With repair, a failed open leads to a fresh file only for a damage code; other failures
    // leave the file alone. A file that opens but proves damaged is recreated with repair and
    // refused without it. A probe that fails for another reason, such as a lock, still counts as
    // open.
    const int code = openDatabase();
    bool opened = code == SQLITE_OK;
    // SQLite opens lazily, so only reading the schema tells whether the file is a database.
    if (repair && !opened)
        opened = isDamage(code) && recreate();
    else if (opened && isDamage(probeDatabase()))
        opened = repair && recreate();
    if (opened)
        applyJournalMode();
    else
        closeQuietly();
    m_opened = opened;
    return opened;
}

// When closing throws, m_opened stays true and the store still counts as open; kept statements are
// then compiled again on demand.
void SqliteStore::close()
{
    finalizeKeptStatements();
    if (attempt([this] { m_db.close(); })) {
        m_opened = false;
        m_inTransaction = false;
    }
}

bool SqliteStore::tableExists(const QString &name, bool &exists)
{
    if (!m_opened)
        return false;
    exists = false;
    attempt([&] { exists = m_db.tableExists(name.toUtf8().constData()); });
    return true;
}

bool SqliteStore::hasColumn(const QString &table, const QString &column)
{
    if (!m_opened)
        return false;
    bool found = false;
    attempt([&] {
        const QByteArray sql = QStringLiteral("PRAGMA table_info(%1)").arg(table).toUtf8();
        for (CppSQLite3Query rows = m_db.execQuery(sql.constData()); !rows.eof() && !found;
             rows.nextRow())
            found = QString::fromUtf8(rows.getStringField(1)).compare(column, Qt::CaseInsensitive)
                == 0;
    });
    return found;
}

CppSQLite3Statement SqliteStore::prepare(const QString &sql, const QVariantList &values)
{
    CppSQLite3Statement statement = m_db.compileStatement(sql.toUtf8().constData());
    for (int i = 0; i < values.size(); ++i)
        bindValue(statement, i + 1, values.at(i));
    return statement;
}

CppSQLite3Statement &SqliteStore::keptStatement(const QString &sql)
{
    // The lookup comes before the size check, so a full set still serves its known texts and only
    // the 65th distinct text clears it. Clearing precedes the compile, so the new statement
    // survives; the returned reference holds until the set is next cleared.
    const auto kept = m_keptStatements.find(sql);
    if (kept != m_keptStatements.end())
        return *kept->second;
    if (m_keptStatements.size() >= kMaxKeptStatements)
        finalizeKeptStatements();
    auto statement = std::make_unique<CppSQLite3Statement>(
        m_db.compilePersistentStatement(sql.toUtf8().constData()));
    return *m_keptStatements.emplace(sql, std::move(statement)).first->second;
}

// Writes run once more after a failure, since a second connection may just have let go of its
// lock; a failure keeps whether it found the file damaged.
template<typename Run> bool SqliteStore::attemptWrite(Run run)
{
    // run may execute twice, so it must be repeatable from its start. The second code decides
    // about damage, and a later success leaves the flag as it was.
    int code = attemptForCode(run);
    if (code != SQLITE_OK)
        code = attemptForCode(run);
    if (code == SQLITE_OK)
        return true;
    m_lastWriteFoundDamage = isDamage(code);
    return false;
}

bool SqliteStore::runValues(const QString &sql, const QVariantList &values)
{
    if (!m_opened)
        return false;
    return attemptWrite([&] {
        CppSQLite3Statement &statement = keptStatement(sql);
        // A kept statement still holds the values of its last run; without this, a placeholder not
        // filled now would write the old value instead of NULL.
        statement.clearBindings();
        for (int i = 0; i < values.size(); ++i)
            bindValue(statement, i + 1, values.at(i));
        statement.execDML();
    });
}

// Reads get one attempt, unlike writes. True means that the statement ran, even if no row matched;
// a throw before assign leaves query as it was.
bool SqliteStore::runQuery(const QString &sql, const QVariantList &values, SqliteQuery &query)
{
    if (!m_opened)
        return false;
    return attempt([&] { query.assign(prepare(sql, values).execQuery()); });
}

bool SqliteStore::createTable(const QString &name, const QString &columnDefinitions)
{
    return runValues(QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (")
                         + columnDefinitions + QStringLiteral(")"),
                     {});
}

bool SqliteStore::dropTable(const QString &name)
{
    return runValues(QStringLiteral("DROP TABLE %1").arg(name), {});
}

bool SqliteStore::insert(const QString &table, const QString &columns, const QVariantList &values)
{
    QString sql;
    // The fixed pieces take 12 + 2 + 10 = 24 characters; three values add "?,?,?" and ")", which
    // is 6 = 2 * 3, so the text grows without reallocating.
    sql.reserve(24 + table.size() + columns.size() + 2 * values.size());
    sql += QLatin1String("INSERT INTO ");
    sql += table;
    sql += QLatin1String(" (");
    sql += columns;
    sql += QLatin1String(") VALUES (");
    for (int i = 0; i < values.size(); ++i)
        sql += i == 0 ? QLatin1String("?") : QLatin1String(",?");
    sql += QLatin1Char(')');
    return runValues(sql, values);
}

bool SqliteStore::update(const QString &table, const QString &assignments, const QString &condition,
                         const QVariantList &values)
{
    return runValues(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + assignments
                         + QStringLiteral(" WHERE ") + whereClause(condition),
                     values);
}

bool SqliteStore::remove(const QString &table, const QString &condition, const QVariantList &values)
{
    return runValues(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ")
                         + whereClause(condition),
                     values);
}

bool SqliteStore::count(const QString &table, const QString &condition, const QVariantList &values,
                        int &count)
{
    SqliteQuery rows;
    if (!runQuery(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ")
                      + whereClause(condition),
                  values, rows))
        return false;
    // A row that cannot be read gives -1 with a true result; when the query fails, count is left
    // untouched.
    if (!rows.atEnd())
        count = rows.intField(0, -1);
    return true;
}

bool SqliteStore::select(const QString &table, SqliteQuery &query, const QString &condition,
                         const QVariantList &values, const QString &tail)
{
    return runQuery(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ")
                        + whereClause(condition) + QStringLiteral(" ") + tail,
                    values, query);
}

// tail must not bring its own LIMIT, as one is added after it: "ORDER BY id" ends as "ORDER BY id
// LIMIT 1".
bool SqliteStore::selectOne(const QString &table, SqliteQuery &query, const QString &condition,
                            const QVariantList &values, const QString &tail)
{
    // The blank before the tail keeps "ORDER BY ..." tails apart from the condition, as select
    // does; a tail that brings its own blank is unaffected.
    return runQuery(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ")
                        + whereClause(condition) + QStringLiteral(" ") + tail
                        + QStringLiteral(" LIMIT 1"),
                    values, query);
}

bool SqliteStore::execWithRetry(const QString &sql)
{
    if (!m_opened)
        return false;
    // Converted outside the lambda, so the bytes outlive both attempts. A BEGIN or COMMIT sent
    // this way does not move m_inTransaction.
    const QByteArray text = sql.toUtf8();
    return attemptWrite([&] { m_db.execDML(text.constData()); });
}

// Kept compiled like the writes: a store that commits once per row parses no text per row.
bool SqliteStore::runTransactionStatement(const char *sql)
{
    const QString text = QLatin1String(sql);
    return attemptWrite([&] { keptStatement(text).execDML(); });
}

bool SqliteStore::beginTransaction()
{
    if (!m_opened || !runTransactionStatement("BEGIN TRANSACTION;"))
        return false;
    m_inTransaction = true;
    return true;
}

// After a failed commit m_inTransaction stays true, so the caller can commit again or roll back.
bool SqliteStore::commitTransaction()
{
    if (!m_opened || !m_inTransaction || !runTransactionStatement("COMMIT TRANSACTION;"))
        return false;
    m_inTransaction = false;
    return true;
}

bool SqliteStore::rollbackTransaction()
{
    if (!m_opened || !m_inTransaction || !runTransactionStatement("ROLLBACK TRANSACTION;"))
        return false;
    m_inTransaction = false;
    return true;
}

// The statement is not among the kept ones, so finalizeKeptStatements does not reach it and the
// caller must let go of it before the store closes.
void SqliteStore::compileStatement(CppSQLite3Statement &statement, const QString &sql)
{
    statement = m_db.compileStatement(sql.toUtf8().constData());
}

QString sqlEscapeQuotes(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
}
