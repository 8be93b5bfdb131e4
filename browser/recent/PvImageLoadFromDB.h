#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <memory>

class PvDbLoadTask;
class SqliteStore;

// One SQLite store of the browser in the maker's data folder, by store kind: it opens its file
// once, with its table set up and checked, and closes it when it goes.
class PvImageLoadFromDB : public QObject
{
    Q_OBJECT

public:
    // makerDataFolder is the maker's folder in the user's data folder; an empty one opens
    // nothing.
    PvImageLoadFromDB(int kind, const QString &makerDataFolder, QObject *parent = nullptr);
    ~PvImageLoadFromDB() override;

    bool createTable(const QString &name);
    bool isOpened() const { return m_opened; }
    QString path() const { return m_path; }
    int storeKind() const { return m_storeKind; }

    // The set-up of this store's file, for running on the calling thread or on threadPool().
    PvDbLoadTask *makeLoadTask();
    QThreadPool &threadPool() { return m_threadPool; }

    static QString hashedStoreName(const QString &name);

public slots:
    void onDbLoadFinished(bool ok);

protected:
    SqliteStore &store() { return *m_store; }

private:
    QString storeFilePath(const QString &name) const;

    QThreadPool m_threadPool;
    std::unique_ptr<SqliteStore> m_store;
    int m_storeKind;
    bool m_opened = false;
    QString m_path;
    QString m_makerDataFolder;
};
