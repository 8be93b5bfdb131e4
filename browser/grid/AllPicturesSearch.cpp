/*
 * Turns a search engine query into listing batches: start sends the query, the finished signal
 * requests the first page, and each page emits its paths and requests the next until the result
 * count is reached. The active flag gates everything emitted, so a stopped search ends silently
 * and a start is answered by at most one end signal.
 */
#include "browser/grid/AllPicturesSearch.h"

#include "foundation/core/LogFacade.h"
#include "system/search/EverythingQuery.h"
#include "system/search/PEverythingMgr.h"
#include "system/search/PEverythingSearchHandler.h"

#include <QTimer>

AllPicturesSearch::AllPicturesSearch(PEverythingMgr *manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
{
}

void AllPicturesSearch::start()
{
    m_active = true;
    // Read before startSearch gives the handler its new query; onSearchResult then swallows one
    // page instead of taking it for the new search's first.
    m_stalePage = m_handler && m_handler->isSearching();
    // The end comes from the event loop, so the caller of start gets no signal before the call
    // returns.
    if (!startSearch())
        QTimer::singleShot(0, this, &AllPicturesSearch::finish);
}

bool AllPicturesSearch::startSearch()
{
    if (m_handler) {
        m_handler->setQuery(buildEverythingQuery());
        return m_handler->search();
    }
    m_handler = m_manager ? m_manager->createSearch(this) : nullptr;
    if (!m_handler)
        return false;
    connect(m_handler, &PEverythingSearchHandler::sigSearchFinished, this,
            &AllPicturesSearch::onSearchFinished);
    connect(m_handler, &PEverythingSearchHandler::sigResult, this,
            &AllPicturesSearch::onSearchResult);
    connect(m_handler, &PEverythingSearchHandler::sigError, this,
            &AllPicturesSearch::onSearchError);
    return true;
}

void AllPicturesSearch::stop()
{
    m_active = false;
}

void AllPicturesSearch::finish()
{
    if (!m_active)
        return;
    m_active = false;
    emit currentDirFinished(QString());
}

void AllPicturesSearch::onSearchFinished(int count)
{
    if (!m_active)
        return;
    if (count <= 0) {
        finish();
        return;
    }
    m_handler->getResults(0, kPageSize);
}

void AllPicturesSearch::onSearchResult(int offset, int count, const QList<KSearchResultInfo> &hits)
{
    if (m_stalePage) {
        m_stalePage = false;
        return;
    }
    if (!m_active)
        return;
    QStringList paths;
    paths.reserve(hits.size());
    for (const KSearchResultInfo &hit : hits)
        paths.append(hit.path);
    if (!paths.isEmpty())
        emit getCurrentFiles(paths, QString());
    // With 450 results the pages start at 0, 200 and 400, and 400 + 50 ends the listing. The sum
    // is 64 bits wide so that it cannot overflow, and an empty page also ends it, or the same
    // offset would be requested again.
    const qint64 next = qint64(offset) + count;
    if (count > 0 && next < m_handler->resultCount())
        m_handler->getResults(int(next), kPageSize);
    else
        finish();
}

void AllPicturesSearch::onSearchError(int code)
{
    logWriteFmt(1, "", 0, "AllPicturesSearch::onSearchError", "photo", "search failed[code:%d]",
                code, kLogEnd);
    finish();
}
