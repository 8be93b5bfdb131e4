#pragma once

#include <QObject>
#include <QRunnable>
#include <QString>
#include <QStringList>

class SqliteStore;

// Sets up and checks the table of one store as its file is opened. A table of another layout
// moves the file aside and starts a fresh one. Runs on the caller's thread through ensureTable,
// or on a pool through run.
class PvDbLoadTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    // The store is not owned; the table name starts as the file's base name.
    PvDbLoadTask(const QString &path, SqliteStore &store, int storeKind, QObject *parent);

    void setupColumns();
    bool ensureTable();
    void run() override;

    QString tableName() const { return m_tableName; }
    QStringList columns() const { return m_columns; }

signals:
    void loadFinished(bool ok);

private:
    bool findsEveryColumn();
    bool startFreshFile();
    bool moveAside();

    QString m_path;
    SqliteStore &m_store;
    QString m_tableName;
    QStringList m_columns;
    int m_storeKind;
};
