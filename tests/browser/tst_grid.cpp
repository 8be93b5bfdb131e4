/*
 * Tests the picture grid and its listing thread against fakes for the cloud, the login, the host
 * and the thumbnail store. Local listings arrive in batches from the thread, cloud listings as
 * pages that the test answers by hand, and both become entries; a limited pool of cells is then
 * laid out over the entries as the view scrolls. GridWorld ties one grid to its fakes, and many
 * tests take the same course: build it, list something, wait for the end of the listing, then
 * compare entries, cells or requests.
 */
#include "actions/panel/PhotoSizeGetMgr.h"
#include "actions/panel/PictureSizeSource.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/GridServices.h"
#include "browser/grid/PvFilesWidgetThread.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/thumbnails/MultiQueue.h"
#include "foundation/settings/GridMetrics.h"
#include "image/folder/ImageDirectory.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "support/GridFakes.h"
#include "support/ViewRoad.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <set>

namespace {

constexpr int kWaitMs = 10000;

// Makes empty files, enough for listing by name. Numbers carry no leading zeros, so img10 sorts
// before img2 as plain text but after it in natural order. A failing QVERIFY here leaves only this
// helper, not the test that called it.
void makeFiles(const QString &folder, int count,
               const QString &pattern = QStringLiteral("img%1.jpg"))
{
    for (int i = 1; i <= count; ++i) {
        QFile file(folder + QLatin1Char('/') + pattern.arg(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

QStringList naturalPaths(const QString &folder, int count)
{
    QStringList paths;
    for (int i = 1; i <= count; ++i)
        paths.append(folder + QStringLiteral("/img%1.jpg").arg(i));
    return paths;
}

// The total is set apart from the number of items, so a page can announce more pictures than it
// brings, or bring none. Ids run on from firstId: cloudPage(1, 150, 400) holds ids 1 to 150 of an
// announced 400.
Files_Lists_ResultPtr cloudPage(qint64 firstId, int count, qint64 total)
{
    auto page = std::make_shared<Files_Lists_Result>();
    page->total = total;
    for (int i = 0; i < count; ++i) {
        Files_Lists_Item_Result item;
        item.fileid = firstId + i;
        item.fname = QStringLiteral("cloud%1.jpg").arg(firstId + i);
        item.mtime = 1000 + i;
        page->items.push_back(item);
    }
    return page;
}

// One grid with fake neighbours; the grid is 4 columns by 3 visible rows of 88-pixel cells.
struct GridWorld
{
    GridWorld()
    {
        host.cloud = &cloud;
        login.user = QStringLiteral("u1");
        grid = std::make_unique<PvMultiPhotoArea>(services, nullptr, false);
        // With rows 94 pixels apart, 250 pixels of height cut into a third row, which still counts
        // as visible.
        grid->setFixedSize(410, 250);
        // Set after the grid exists, since the callback reads through it.
        host.selection = [this] { return grid->selectedFiles(); };
    }
    ~GridWorld()
    {
        // Permits come before the grid goes: a worker still waiting at the gate could not end its
        // work while the grid is torn down.
        workerGate.release(1 << 20);
        grid.reset();
    }
    // The folder listed as the folder source lists it; true once the listing has finished.
    bool listFolder(const QString &folder)
    {
        // Waiting runs the event loop, so batches sent from the listing thread can be delivered;
        // on a timeout the result is false.
        grid->loadLocalFolder(folder, 101, false);
        return QTest::qWaitFor([this] { return grid->isListingFinished(); }, kWaitMs);
    }

    // Holds the workers inside the thumbnail store once the test closes it.
    void holdWorkers()
    {
        // The semaphore starts empty and only the destructor releases it, so a held worker stays
        // held for the rest of the test.
        thumbnails.gate = [this] { workerGate.acquire(); };
    }

    QSemaphore workerGate;

    ImageFormats formats;
    RecordingCloud cloud;
    FakeLogin login;
    FakeGridHost host;
    RecordingThumbnails thumbnails;
    // The one host fake fills two places, and the grid below is declared last so that it goes
    // before what these references name.
    GridServices services { formats, cloud, login, host, host, thumbnails };
    std::unique_ptr<PvMultiPhotoArea> grid;
};

// Every picture reads as 3000 x 2000, a size no thumbnail reports.
class FixedSizes : public PictureSizeSource
{
public:
    bool isFileLocallyAvailable(const QString &) const override { return true; }
    QSize decodedSize(const QString &) override { return QSize(3000, 2000); }
};

// Counts what the spy has recorded so far, so a signal that came before the call is not missed.
bool waitForFinished(QSignalSpy &finished, int count = 1)
{
    return QTest::qWaitFor([&] { return finished.count() >= count; }, kWaitMs);
}

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    void folderListsInBatchesOfHundredInNaturalOrder()
    {
        QTemporaryDir dir;
        makeFiles(dir.path(), 250);
        ImageFormats formats;
        auto directory = QSharedPointer<ImageDirectory>::create(formats);
        directory->init(dir.path(), true, false);
        PvFilesWidgetThread thread(directory, dir.path());
        // Both spies are connected before the thread starts, or the first batch could be gone
        // unseen.
        QSignalSpy batches(&thread, &PvFilesWidgetThread::getCurrentFiles);
        QSignalSpy finished(&thread, &PvFilesWidgetThread::currentDirFinished);
        thread.start();
        QVERIFY(waitForFinished(finished));
        QCOMPARE(batches.count(), 3);
        QStringList all;
        for (const QList<QVariant> &batch : qAsConst(batches)) {
            QCOMPARE(batch.at(1).toString(), dir.path());
            all += batch.at(0).toStringList();
        }
        QCOMPARE(batches.at(0).at(0).toStringList().size(), 100);
        QCOMPARE(batches.at(1).at(0).toStringList().size(), 100);
        QCOMPARE(batches.at(2).at(0).toStringList().size(), 50);
        // Comparing the joined list also checks the order across the batch borders, such as img100
        // to img101.
        QCOMPARE(all, naturalPaths(dir.path(), 250));
        QCOMPARE(finished.at(0).at(0).toString(), dir.path());
    }

    void stoppedListingEmitsNoFurtherBatch()
    {
        QTemporaryDir dir;
        makeFiles(dir.path(), 250);
        GridWorld world;
        world.grid->show();
        QSignalSpy noImage(world.grid.get(), &PvMultiPhotoArea::sigNoImage);
        world.grid->loadLocalFolder(dir.path(), 101, false);
        // Stopped right after the start, while its batches may still be on their way.
        world.grid->stopListing();
        // A second listing of another folder replaces it; only its end reaches the grid.
        QTemporaryDir other;
        makeFiles(other.path(), 3);
        QVERIFY(world.listFolder(other.path()));
        // Gives leftovers of the stopped listing a last chance to arrive; a late batch would push
        // the count above 3.
        QCoreApplication::processEvents();
        QCOMPARE(world.grid->entryCount(), 3);
        QCOMPARE(world.grid->entryAt(0).path, other.path() + QStringLiteral("/img1.jpg"));
        // A stopped listing must not be reported as a folder without pictures.
        QCOMPARE(noImage.count(), 0);
    }

    void filePathListsItsFolderAndRemembersTheFile()
    {
        QTemporaryDir dir;
        makeFiles(dir.path(), 30);
        GridWorld world;
        world.grid->show();
        // With 4 columns img30 sits in row (30 - 1) / 4 = 7, counted from 0, while the view starts
        // with rows 0 to 2, so it shows only if the grid scrolls to it.
        const QString picked = dir.path() + QStringLiteral("/img30.jpg");
        world.grid->loadLocalFolder(picked, 101, false);
        // Checked before the listing ends: the key is the folder, without the file name, as soon
        // as the load is asked for.
        QCOMPARE(world.grid->folderKey(), dir.path());
        QVERIFY(QTest::qWaitFor([&] { return world.grid->isListingFinished(); }, kWaitMs));
        QCOMPARE(world.grid->entryCount(), 30);
        // The remembered picture is scrolled into view: its cell is in the pool and shown.
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (PvFilesListWidget *cell : world.grid->cells())
                    if (cell->path() == picked && cell->isVisible())
                        return true;
                return false;
            },
            kWaitMs));
    }

    void staleBatchesAndEndsAreIgnored()
    {
        QTemporaryDir dir;
        GridWorld world;
        QVERIFY(world.listFolder(dir.path()));
        // Made after the empty folder was listed, so that listing's own signals are not counted.
        QSignalSpy noImage(world.grid.get(), &PvMultiPhotoArea::sigNoImage);
        // Same folder in capitals: the names must match in case too, so this batch counts as
        // another folder's.
        world.grid->onGetCurrentFiles({ dir.path().toUpper() + QStringLiteral("/a.jpg") },
                                      dir.path().toUpper());
        world.grid->onGetCurrentFiles({ QStringLiteral("/elsewhere/a.jpg") },
                                      QStringLiteral("/elsewhere"));
        QCOMPARE(world.grid->entryCount(), 0);
        world.grid->onCurrentDirFinished(QStringLiteral("/elsewhere"));
        QCOMPARE(noImage.count(), 0);
    }

    void cloudPagingAsksAfterTheFilesReceived()
    {
        GridWorld world;
        world.host.kind = 2;
        QSignalSpy failed(world.grid.get(), &PvMultiPhotoArea::sigNetWorkFailed);
        world.grid->showCloudPhotos(0);
        QVERIFY(QTest::qWaitFor([&] { return world.cloud.pages().size() == 1; }, kWaitMs));
        QCOMPARE(world.cloud.pages().at(0).offset, 0);
        QCOMPARE(world.cloud.pages().at(0).limit, 200);
        // Brings 150 pictures where 200 were allowed, so the next offset tells whether the grid
        // counts received files (150) or the limit (200).
        world.cloud.answer([](RecordingCloud *cloud) {
            emit cloud->cloudPhotosGet(replyFor("u1"), 2, 0, cloudPage(1, 150, 400));
        });
        QVERIFY(QTest::qWaitFor([&] { return world.cloud.pages().size() == 2; }, kWaitMs));
        QCOMPARE(world.cloud.pages().at(1).offset, 150);
        QCOMPARE(world.grid->entryCount(), 150);
        QCOMPARE(world.grid->entryAt(0).path, QStringLiteral("1"));
        QVERIFY(world.grid->entryAt(0).uploadStateKnown);
        // An empty page ends the listing although only 150 of the announced 400 came; without that
        // the grid would keep asking for offset 150.
        world.cloud.answer([](RecordingCloud *cloud) {
            emit cloud->cloudPhotosGet(replyFor("u1"), 2, 150, cloudPage(151, 0, 400));
        });
        QVERIFY(QTest::qWaitFor([&] { return world.grid->isListingFinished(); }, kWaitMs));
        QCOMPARE(world.cloud.pages().size(), 2);
        QCOMPARE(failed.count(), 0);
        // The thumbnails of cloud cells go to the cloud manager, not the local workers.
        QVERIFY(!world.cloud.thumbnailRequests().isEmpty());
        QVERIFY(world.cloud.thumbnailRequests().at(0).second);
    }

    void cloudRepliesForAnotherUserOrAfterAStopAreIgnored_data()
    {
        // Each row spoils one thing about an answer that is otherwise good: the user it is for, or
        // the moment it comes.
        QTest::addColumn<QString>("replyUser");
        QTest::addColumn<bool>("stopFirst");
        QTest::newRow("another user") << "u2" << false;
        QTest::newRow("no user") << "" << false;
        QTest::newRow("after a stop") << "u1" << true;
    }

    void cloudRepliesForAnotherUserOrAfterAStopAreIgnored()
    {
        QFETCH(QString, replyUser);
        QFETCH(bool, stopFirst);
        GridWorld world;
        world.host.kind = 2;
        world.grid->showCloudPhotos(0);
        QVERIFY(QTest::qWaitFor([&] { return world.cloud.pages().size() == 1; }, kWaitMs));
        if (stopFirst)
            world.grid->stopListing();
        world.cloud.answer([replyUser](RecordingCloud *cloud) {
            emit cloud->cloudPhotosGet(replyFor(replyUser), 2, 0, cloudPage(1, 5, 5));
        });
        // Without this wait the zero below would also hold for an answer not yet delivered.
        QVERIFY(viewroad::waitForCloudAnswers(world.cloud, kWaitMs));
        QCoreApplication::processEvents();
        QCOMPARE(world.grid->entryCount(), 0);
        // An ignored answer must not end the listing either.
        QVERIFY(!world.grid->isListingFinished());
    }

    // The sign-in's refresh and a click on the cloud pictures both list them: the first
    // listing's answer still comes after the second asked, and must not be listed again.
    void overlappingCloudLoadsListEachPictureOnce()
    {
        GridWorld world;
        world.host.kind = 2;
        // Set before the first request, because the two listings can only be told apart by their
        // request ids.
        world.cloud.numberedRequests = true;
        world.grid->showCloudPhotos(0);
        QVERIFY(QTest::qWaitFor([&] { return world.cloud.pages().size() == 1; }, kWaitMs));
        world.grid->showCloudPhotos(0);
        QVERIFY(QTest::qWaitFor([&] { return world.cloud.pages().size() == 2; }, kWaitMs));
        const QString first = world.cloud.pages().at(0).requestId;
        const QString second = world.cloud.pages().at(1).requestId;
        QVERIFY(first != second);
        // Both answers bring the same three pictures, the older listing's first. Taking both would
        // give 6 entries instead of 3.
        world.cloud.answer([first, second](RecordingCloud *cloud) {
            emit cloud->cloudPhotosGet(replyFor("u1", true, first), 2, 0, cloudPage(1, 3, 3));
            emit cloud->cloudPhotosGet(replyFor("u1", true, second), 2, 0, cloudPage(1, 3, 3));
        });
        QVERIFY(QTest::qWaitFor([&] { return world.grid->isListingFinished(); }, kWaitMs));
        QVERIFY(viewroad::waitForCloudAnswers(world.cloud, kWaitMs));
        QCoreApplication::processEvents();
        QCOMPARE(world.grid->entryCount(), 3);
        QStringList paths;
        for (int e = 0; e < world.grid->entryCount(); ++e)
            paths << world.grid->entryAt(e).path;
        QCOMPARE(paths, QStringList({ "1", "2", "3" }));
        QCOMPARE(world.cloud.pages().size(), 2);
    }

    void spaceNotReadyIsAskedAgainThreeTimesThenFails()
    {
        GridWorld world;
        world.host.kind = 2;
        // Keeps the pauses between the repeated requests short, so that they fit well within the
        // wait.
        world.grid->setCloudRetryInterval(10);
        QSignalSpy failed(world.grid.get(), &PvMultiPhotoArea::sigNetWorkFailed);
        QSignalSpy noImage(world.grid.get(), &PvMultiPhotoArea::sigNoImage);
        world.grid->showCloudPhotos(0);
        // One first request and three repeats make four; each must be answered before the next
        // comes, and the offset stays 0 because nothing was received.
        for (int asked = 1; asked <= 4; ++asked) {
            QVERIFY(QTest::qWaitFor([&] { return world.cloud.pages().size() == asked; }, kWaitMs));
            QCOMPARE(world.cloud.pages().last().offset, 0);
            world.cloud.answer([](RecordingCloud *cloud) {
                emit cloud->cloudPhotosGet(replyFor("u1"), 1, 0, Files_Lists_ResultPtr());
            });
        }
        QVERIFY(QTest::qWaitFor([&] { return failed.count() == 1; }, kWaitMs));
        // Giving up counts as an end of the listing, and the empty grid is reported once besides
        // the failure.
        QVERIFY(world.grid->isListingFinished());
        QCOMPARE(world.cloud.pages().size(), 4);
        QCOMPARE(noImage.count(), 1);
    }

    void albumIdsStayExactAboveTwoToTheFiftyThird()
    {
        GridWorld world;
        world.host.kind = 5;
        // This is 2^53 + 1. A double would round it to 9007199254740992, and the file id below,
        // 2^53 + 3, to 9007199254740996, so a detour through floating point would show in both
        // comparisons.
        const qint64 album = 9007199254740993LL;
        world.grid->showCloudPhotos(album);
        QCOMPARE(world.grid->folderKey(), QStringLiteral("9007199254740993"));
        QVERIFY(QTest::qWaitFor([&] { return world.cloud.pages().size() == 1; }, kWaitMs));
        QCOMPARE(world.cloud.pages().at(0).albumId, album);
        world.cloud.answer([album](RecordingCloud *cloud) {
            auto page = std::make_shared<Album_Photos_Result>();
            page->total = 1;
            Album_Photos_Item_Result item;
            item.albumid = album;
            item.fileid = 9007199254740995LL;
            page->items.push_back(item);
            emit cloud->albumPhotos(replyFor("u1"), album, 0, page);
        });
        QVERIFY(QTest::qWaitFor([&] { return world.grid->isListingFinished(); }, kWaitMs));
        QCOMPARE(world.grid->entryCount(), 1);
        QCOMPARE(world.grid->entryAt(0).path, QStringLiteral("9007199254740995"));
        world.grid->show();
        world.grid->updateVisibleCells(0);
        // Slot 0 belongs to the add-picture cell, so the album's first picture sits in slot 1.
        QCOMPARE(world.grid->cells().at(0)->index(), 1);
    }

    void poolHoldsThreeScreensAndReusesItsCells()
    {
        QTemporaryDir dir;
        makeFiles(dir.path(), 2000);
        GridWorld world;
        world.grid->show();
        QCOMPARE(world.grid->cellSize(), 88);
        world.grid->loadLocalFolder(dir.path(), 101, false);
        QCOMPARE(world.grid->columns(), 4);
        QCOMPARE(world.grid->visibleRows(), 3);
        QVERIFY(QTest::qWaitFor([&] { return world.grid->isListingFinished(); }, kWaitMs));
        QCOMPARE(world.grid->entryCount(), 2000);
        // Three screens of 4 x 3 cells make 36, however many entries there are beyond that.
        QCOMPARE(world.grid->cells().size(), 36);
        QCOMPARE(world.grid->totalRows(), 500);

        QList<PvFilesListWidget *> before = world.grid->cells();
        // Sorted by address for the binary search below, which checks that the cells seen after
        // scrolling are old ones.
        std::sort(before.begin(), before.end());
        QScrollBar *bar = world.grid->findChild<QScrollArea *>()->verticalScrollBar();
        QVERIFY(bar);
        bar->setValue(bar->maximum());
        QCOMPARE(world.grid->cells().last()->path(), dir.path() + QStringLiteral("/img2000.jpg"));
        bar->setValue(0);
        QCOMPARE(world.grid->cells().first()->path(), dir.path() + QStringLiteral("/img1.jpg"));
        // At the end the pool only reaches from a screen above the view to the last picture;
        // back at the top no cell was made anew, and the next layout fills the pool again.
        for (PvFilesListWidget *cell : world.grid->cells())
            QVERIFY(std::binary_search(before.begin(), before.end(), cell));
        world.grid->updateVisibleCells(0);
        QCOMPARE(world.grid->cells().size(), 36);
    }

    void rowsFollowEveryTwoScreensWhileListing()
    {
        QTemporaryDir dir;
        GridWorld world;
        world.grid->show();
        // Listing the empty folder first makes it the current one, so the batches handed in by
        // hand are accepted.
        QVERIFY(world.listFolder(dir.path()));
        QStringList paths;
        for (int i = 0; i < 100; ++i)
            paths.append(dir.path() + QStringLiteral("/p%1.jpg").arg(i));
        // The 23 entries would need 6 rows, but 23 is short of the refresh point, so the row count
        // is still 1.
        world.grid->onGetCurrentFiles(paths.mid(0, 23), dir.path());
        QCOMPARE(world.grid->totalRows(), 1);
        // Entry 24 is the next refresh point (two screens of 4 x 3): 25 entries need 7 rows.
        world.grid->onGetCurrentFiles(paths.mid(23, 2), dir.path());
        QCOMPARE(world.grid->totalRows(), 7);
        world.grid->onGetCurrentFiles(paths.mid(25, 75), dir.path());
        QCOMPARE(world.grid->totalRows(), 25);
        QCOMPARE(world.grid->cells().size(), 36);
    }

    void poolShrinksToTheEntriesAfterTheListing()
    {
        QTemporaryDir dir;
        makeFiles(dir.path(), 5);
        GridWorld world;
        world.grid->show();
        QVERIFY(world.listFolder(dir.path()));
        world.grid->updateVisibleCells(0);
        QCOMPARE(world.grid->cells().size(), 5);
    }

    void geometry_data()
    {
        QTest::addColumn<QSize>("gridSize");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("firstX");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("barShown");
        QTest::newRow("one column is centred") << QSize(200, 250) << 1 << 1 << 46 << true << false;
        QTest::newRow("one row") << QSize(410, 250) << 4 << 4 << 0 << true << false;
        // Two rows fit, but with one more cell edge they would not: the bar shows.
        QTest::newRow("two rows") << QSize(410, 250) << 8 << 4 << 0 << true << true;
        // 40 pictures in 4 columns make 10 rows, far more than the 3 in view.
        QTest::newRow("taller than the grid") << QSize(410, 250) << 40 << 4 << 0 << false << true;
    }

    void geometry()
    {
        QFETCH(QSize, gridSize);
        QFETCH(int, pictures);
        QFETCH(int, columns);
        QFETCH(int, firstX);
        QFETCH(bool, fits);
        QFETCH(bool, barShown);
        QTemporaryDir dir;
        makeFiles(dir.path(), pictures);
        GridWorld world;
        world.grid->setFixedSize(gridSize);
        world.grid->show();
        QVERIFY(world.listFolder(dir.path()));
        // The scroll value 500 is past the end when everything fits, and the layout must then
        // bring it back to 0.
        world.grid->updateVisibleCells(500);
        QCOMPARE(world.grid->columns(), columns);
        PvFilesListWidget *first = world.grid->cells().first();
        QCOMPARE(first->pos().x(), firstX);
        // Everything fits: any scroll value lays the grid out as 0.
        if (fits)
            QCOMPARE(first->pos().y(), 0);
        auto *area = world.grid->findChild<QScrollArea *>();
        // Reads the policy rather than the bar's visibility, so as-needed counts as shown too.
        QCOMPARE(area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff, barShown);
    }

    void ctrlWheelDoesNotScroll()
    {
        QTemporaryDir dir;
        makeFiles(dir.path(), 200);
        GridWorld world;
        world.grid->show();
        QVERIFY(world.listFolder(dir.path()));
        QScrollBar *bar = world.grid->findChild<QScrollArea *>()->verticalScrollBar();
        const QPoint centre = world.grid->rect().center();
        // One wheel notch down, 120 units, with Ctrl held. It goes first, while the bar is at 0,
        // so a scroll by mistake would show.
        QWheelEvent ctrlWheel(centre, world.grid->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(world.grid.get(), &ctrlWheel);
        QCOMPARE(bar->value(), 0);
        QWheelEvent plainWheel(centre, world.grid->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(world.grid.get(), &plainWheel);
        QCOMPARE(bar->value(), 120);
    }

    void layoutQueuesVisibleCellsFirst()
    {
        QTemporaryDir dir;
        makeFiles(dir.path(), 200);
        GridWorld world;
        world.grid->show();
        QVERIFY(world.listFolder(dir.path()));
        // Hold the workers so the queue keeps what the layout pushed, and mark one visible and
        // one off-screen picture as checked.
        world.holdWorkers();
        // Drops what the first layout left in the queue, so the paths read below come from the
        // scroll alone.
        world.grid->ensureThumbnailWorkers()->clear();
        QScrollBar *bar = world.grid->findChild<QScrollArea *>()->verticalScrollBar();
        // Rows are 94 pixels apart, so 940 puts row 10 at the top of the view.
        bar->setValue(94 * 10);
        const QStringList pending = world.grid->ensureThumbnailWorkers()->pendingPaths();
        // Rows 10 to 12 are visible; the pool starts a screen above (row 7) and ends at row 15.
        QVERIFY(!pending.isEmpty());
        // img41 gives 41, and (41 - 1) / 4 = 10, so rows 10 to 12 hold img41 to img52.
        const auto rowOf = [&](const QString &path) {
            const int n = QFileInfo(path).completeBaseName().mid(3).toInt();
            return (n - 1) / 4;
        };
        QVERIFY(rowOf(pending.first()) >= 10 && rowOf(pending.first()) <= 12);
        bool offscreenSeen = false;
        for (const QString &path : pending) {
            const bool visible = rowOf(path) >= 10 && rowOf(path) <= 12;
            if (!visible)
                offscreenSeen = true;
            // Once one off-screen path has been seen, a visible one behind it fails the test.
            QVERIFY2(!(visible && offscreenSeen), qPrintable(path));
        }
        // Without an off-screen path in the queue the order check above would prove nothing.
        QVERIFY(offscreenSeen);
        QVERIFY(!world.cloud.uploadChecks().isEmpty());
    }

    // A size the background reader finds is kept with the picture's entry, so the cell bound to
    // that picture later, while scrolling, starts with it.
    void readSizesStayWithTheEntries()
    {
        // The program's reader outlives this test; so does its source.
        static FixedSizes sizes;
        PhotoSizeGetMgr::setDefaultSource(&sizes);
        QTemporaryDir dir;
        makeFiles(dir.path(), 200);
        GridWorld world;
        world.grid->show();
        QVERIFY(world.listFolder(dir.path()));
        world.holdWorkers();
        const QString last = dir.path() + QStringLiteral("/img200.jpg");
        for (PvFilesListWidget *cell : world.grid->cells())
            QVERIFY(cell->path() != last);

        PhotoSizeGetMgr *reader = PhotoSizeGetMgr::instance();
        QVERIFY(reader);
        // Asked for directly, as no cell is bound to img200 yet; the answer has to find the entry
        // by its path.
        reader->request(last);
        QTRY_COMPARE_WITH_TIMEOUT(world.grid->entryAt(199).width, 3000, kWaitMs);
        QCOMPARE(world.grid->entryAt(199).height, 2000);
        QCOMPARE(world.grid->entryAt(198).width, 0);

        QScrollBar *bar = world.grid->findChild<QScrollArea *>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        PvFilesListWidget *bound = nullptr;
        for (PvFilesListWidget *cell : world.grid->cells()) {
            if (cell->path() == last)
                bound = cell;
        }
        QVERIFY(bound);
        // The cell was bound after the read had ended, so these numbers come from the entry and
        // not from the reader's answer.
        QCOMPARE(bound->info().width, 3000);
        QCOMPARE(bound->info().height, 2000);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
