#pragma once

#include "peers/everythingsearch/PictureIndexSearch.h"
#include "platform/search/KSearchResultInfo.h"

#include <QFutureWatcher>
#include <QObject>
#include <QVector>
#include <atomic>
#include <memory>

// The search engine of the add-on: one instance's settings file names its index database and the
// folders it never reports; a search runs on the global pool and its hits are then fetched in
// pages. Every signal comes from the engine's own thread after the call that caused it returned.
//
// Initialisation errors: 1 no index database and no home folder to walk, 2 no index program,
// 3 an index database that cannot be read, 4 a settings file that cannot be read, 7 an instance
// name that is not a plain name.
class KEverythingEngineHelper : public QObject
{
    Q_OBJECT

public:
    static const QString kDefaultDatabase;
    static const QString kDefaultPlocate;

    explicit KEverythingEngineHelper(const QString &plocate = kDefaultPlocate,
                                     QObject *parent = nullptr);
    ~KEverythingEngineHelper() override;

    Q_INVOKABLE void init(bool cloudServiceEnabled, const QString &instanceName, int mode);
    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE int resultCount() const;
    Q_INVOKABLE void getSearchResults(int offset, int count);

signals:
    void initialized();
    void initializedError(int code);
    void searchFinished();
    void getSearchResultsFinished(int offset, int count, const QList<KSearchResultInfo> &hits);

private:
    int readScope(bool cloudServiceEnabled, const QString &instanceName);
    void onSearchDone();
    void stopSearch();

    const QString m_plocate;
    PictureIndexScope m_scope;
    bool m_ready = false;
    QVector<KSearchResultInfo> m_results;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    QFutureWatcher<QVector<KSearchResultInfo>> *m_watcher = nullptr;
};
