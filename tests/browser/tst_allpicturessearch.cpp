/*
 * Checks how a listing of all pictures turns search results into batches of paths, with a fake
 * engine that the cases drive by emitting its signals. The order is start(), initialized,
 * searchFinished, then one getSearchResultsFinished per page; the listing passes the paths on with
 * getCurrentFiles and closes with one currentDirFinished. The cases cover a result of several
 * pages, listings that end empty, and a restart while a page is under way.
 */
#include "browser/grid/AllPicturesSearch.h"
#include "platform/search/UserServiceState.h"
#include "system/search/PEverythingMgr.h"
#include "tests/support/FakeSearchEngine.h"

#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kWaitMs = 5000;

class NoCloudSync : public platform::UserServiceState
{
public:
    bool isEnabled(const QString &) const override { return false; }
};

QList<KSearchResultInfo> hitsFrom(int first, int count)
{
    QList<KSearchResultInfo> hits;
    // The row number is in the path, so a path tells which row of the result it came from.
    for (int i = first; i < first + count; ++i)
        hits.append({ QStringLiteral("/p/%1.jpg").arg(i), 10, 20 });
    return hits;
}

// The engine answers each page the listing asks for, from a result of total hits.
void answerPages(FakeSearchEngine *engine, int total)
{
    // Indexed, with size() read on each pass, because an answer can make the listing append its
    // next page to engine->pages; the page is copied for the same reason.
    for (int asked = 0; asked < engine->pages.size(); ++asked) {
        const QPair<int, int> page = engine->pages.at(asked);
        // The last page comes up short: of 450 hits the page { 400, 200 } gets min(200, 50) = 50,
        // and one starting past the end gets 0.
        const int count = qMax(0, qMin(page.second, total - page.first));
        emit engine->getSearchResultsFinished(page.first, count, hitsFrom(page.first, count));
    }
}

} // namespace

// The listing of all pictures over the search handler: pages of 200 until the result's end,
// an empty end without the add-on or on an engine error, and a new search that drops the pages
// of the one before.
class TestAllPicturesSearch : public QObject
{
    Q_OBJECT

private slots:
    void resultsComeInPagesOf200()
    {
        PEverythingMgr manager(FakeSearchEngine::createEngine, FakeSearchEngine::destroyEngine,
                               m_cloudSync);
        AllPicturesSearch listing(&manager);
        QSignalSpy batches(&listing, &AllPicturesSearch::getCurrentFiles);
        QSignalSpy finished(&listing, &AllPicturesSearch::currentDirFinished);
        listing.start();
        FakeSearchEngine *engine = FakeSearchEngine::last;
        emit engine->initialized();
        // Set before searchFinished, so the count is there when the listing starts asking for
        // pages.
        engine->count = 450;
        emit engine->searchFinished();
        answerPages(engine, 450);
        QCOMPARE(engine->pages,
                 (QList<QPair<int, int>> { { 0, 200 }, { 200, 200 }, { 400, 200 } }));
        QCOMPARE(batches.count(), 3);
        QCOMPARE(batches.at(2).at(0).toStringList().size(), 50);
        QCOMPARE(batches.at(2).at(0).toStringList().last(), QStringLiteral("/p/449.jpg"));
        QCOMPARE(batches.at(0).at(1).toString(), QString());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), QString());
    }

    void listingEndsEmpty_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::newRow("no add-on") << "no add-on";
        QTest::newRow("engine error") << "engine error";
        QTest::newRow("nothing found") << "nothing found";
    }
    void listingEndsEmpty()
    {
        QFETCH(QString, trouble);
        PEverythingMgr manager(FakeSearchEngine::createEngine, FakeSearchEngine::destroyEngine,
                               m_cloudSync);
        // A null manager stands for the missing add-on: no engine signal follows, and the listing
        // has to end by itself.
        AllPicturesSearch listing(trouble == QLatin1String("no add-on") ? nullptr : &manager);
        QSignalSpy batches(&listing, &AllPicturesSearch::getCurrentFiles);
        QSignalSpy finished(&listing, &AllPicturesSearch::currentDirFinished);
        listing.start();
        if (trouble == QLatin1String("engine error")) {
            emit FakeSearchEngine::last->initializedError(3);
        } else if (trouble == QLatin1String("nothing found")) {
            emit FakeSearchEngine::last->initialized();
            emit FakeSearchEngine::last->searchFinished();
        }
        // Waits, as the end may arrive through the event loop rather than inside start().
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
        QCOMPARE(batches.count(), 0);
    }

    void newSearchDropsThePagesOfTheOldOne()
    {
        PEverythingMgr manager(FakeSearchEngine::createEngine, FakeSearchEngine::destroyEngine,
                               m_cloudSync);
        AllPicturesSearch listing(&manager);
        QSignalSpy batches(&listing, &AllPicturesSearch::getCurrentFiles);
        QSignalSpy finished(&listing, &AllPicturesSearch::currentDirFinished);
        listing.start();
        FakeSearchEngine *engine = FakeSearchEngine::last;
        emit engine->initialized();
        engine->count = 300;
        emit engine->searchFinished();
        // The first page is still on its way when the filter settings change.
        listing.stop();
        listing.start();
        QCOMPARE(FakeSearchEngine::last, engine);
        QCOMPARE(engine->searches.size(), 2);
        // The late page belongs to the stopped search and is dropped, although its rows look like
        // any others.
        emit engine->getSearchResultsFinished(0, 200, hitsFrom(0, 200));
        QCOMPARE(batches.count(), 0);
        engine->count = 2;
        emit engine->searchFinished();
        // Rows from 1000 on cannot be confused with the old 0 to 199; the single finished signal
        // shows that the dropped search reported no end.
        emit engine->getSearchResultsFinished(0, 2, hitsFrom(1000, 2));
        QCOMPARE(batches.count(), 1);
        QCOMPARE(batches.at(0).at(0).toStringList(),
                 (QStringList { "/p/1000.jpg", "/p/1001.jpg" }));
        QCOMPARE(finished.count(), 1);
    }

private:
    // A member of the fixture, so it outlives each manager built on it.
    NoCloudSync m_cloudSync;
};

QTEST_GUILESS_MAIN(TestAllPicturesSearch)
#include "tst_allpicturessearch.moc"
