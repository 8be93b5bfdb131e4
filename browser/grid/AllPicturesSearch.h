#pragma once

#include "platform/search/KSearchResultInfo.h"

#include <QObject>
#include <QStringList>

class PEverythingMgr;
class PEverythingSearchHandler;

// The listing of all pictures on the computer: the search engine's hits for the picture query of
// the filter settings, fetched in pages of 200 and handed on as a listing thread hands on its
// batches. One search handler, made on the first search, serves every later one. Without the
// search add-on the listing ends empty. GUI thread only.
class AllPicturesSearch : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 200;

    explicit AllPicturesSearch(PEverythingMgr *manager, QObject *parent = nullptr);

    // A new search with the settings as they are now; answers of an earlier one are dropped.
    void start();
    // Nothing more is handed on until the next start.
    void stop();

signals:
    void getCurrentFiles(const QStringList &paths, const QString &folder);
    void currentDirFinished(const QString &key);

public slots:
    void onSearchFinished(int count);
    void onSearchResult(int offset, int count, const QList<KSearchResultInfo> &hits);
    void onSearchError(int code);

private:
    bool startSearch();
    void finish();

    PEverythingMgr *const m_manager;
    PEverythingSearchHandler *m_handler = nullptr;
    bool m_active = false;
    // A page asked for by the previous search is still on its way.
    bool m_stalePage = false;
};
