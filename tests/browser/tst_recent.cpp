/*
 * Drives the recent-pictures page against fakes for login, cloud, thumbnails, classifier and
 * upload check, with the store on disk real. RecentWorld owns these services and the page, and its
 * helpers write pictures and store rows that the page then reads through refresh(). Tests change
 * the host's window size or filters, send mouse and wheel events or emit the fakes' answers, and
 * compare the cells with the page's own lists. A picture's number ties the pieces together: it
 * gives the file name and the flat colour, so a cell's pixels can be traced back to its path.
 * World folders are separate for each test and data row, and pictures must be recorded before the
 * page is refreshed.
 */
#include "browser/cell/PvFilesListWidget.h"
#include "browser/recent/PvRecentArea.h"
#include "browser/recent/PvRecentBaseArea.h"
#include "browser/recent/PvRecentlyFilesList.h"
#include "browser/recent/PvShowTimeListTitle.h"
#include "browser/thumbnails/MultiQueue.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "skin/widgets/PScrollArea.h"
#include "skin/widgets/PScrollAreaWidget.h"
#include "support/GridFakes.h"
#include "support/RecentFakes.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace {

// Upper bound in milliseconds for the polling checks, which end as soon as their condition holds.
constexpr int kWaitMs = 10000;
// Hue steps by 47, which shares no factor with 360, so 360 consecutive numbers get different hues.
// Saturation stays within 120 to 239 and value within 140 to 249, which avoids greys and
// near-blacks. Picture 1 has hue 47, saturation 133 and value 147.
QColor colourOf(int n)
{
    return QColor::fromHsv((n * 47) % 360, 120 + (n * 13) % 120, 140 + (n * 7) % 110);
}

// JPEG compression and thumbnail scaling shift colours a little, so each channel may differ by up
// to 14: 200 against 186 passes, 200 against 185 does not.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 14 && qAbs(a.green() - b.green()) <= 14
        && qAbs(a.blue() - b.blue()) <= 14;
}

// Picture n of a test: a small flat JPEG of colour n.
QString makePicture(const QString &folder, int n)
{
    // pictureNumber() reads the number back from this name, so the three letters before it must
    // stay in step with the mid(3) there.
    const QString path = QDir::toNativeSeparators(folder + QStringLiteral("/pic%1.jpg").arg(n));
    // An existing picture is kept, so asking twice for the same number gives the same path and
    // leaves the file untouched. The folder must exist already, because saving an image does not
    // create one.
    if (!QFile::exists(path)) {
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(colourOf(n));
        picture.save(path, "JPEG", 95);
    }
    return path;
}

// Inverse of the naming in makePicture(): "pic12.jpg" has the base name "pic12", and dropping
// three characters leaves 12. A name without digits there yields 0.
int pictureNumber(const QString &path)
{
    const QString name = QFileInfo(path).completeBaseName();
    return name.mid(3).toInt();
}

// Covers first up to first + count - 1, in that order; a count of 0 gives an empty list.
QStringList makePictures(const QString &folder, int first, int count)
{
    QStringList paths;
    for (int n = first; n < first + count; ++n)
        paths.append(makePicture(folder, n));
    return paths;
}

// The page with everything it talks to, over a store in a folder of its own.
struct RecentWorld
{
    // The store works on the given folder, so a second store opened on the same folder sees what
    // this one wrote and the other way round.
    explicit RecentWorld(const QString &folder)
        : folder(folder)
        , store(nullptr, folder, clock)
    {
        cellHost.cloud = &cloud;
        // The page pointer is still null while the first page is being constructed, so a request
        // for the selection at that moment gets an empty list.
        cellHost.selection = [this] { return page ? page->selectedFiles() : QStringList(); };
        // Paints the thumbnail from the path alone, without reading the file, so a test need not
        // wait for decoding and still gets a colour of its own for each number.
        thumbnails.image = [](const QString &path) {
            QImage image(88, 88, QImage::Format_RGB32);
            image.fill(colourOf(pictureNumber(path)));
            return image;
        };
    }

    // Records the pictures under the days of their groups, as earlier hand-overs did.
    void recordGroups(int today, int week, int month)
    {
        // A second store with its own clock does the writing, so the days can move back without
        // disturbing the clock of the page's store. The writer must follow later changes of
        // writerClock.day, since it is built before they are made.
        FixedClock writerClock;
        PvRecentlyFilesList writer(nullptr, folder, writerClock);
        writer.loadFiles();
        // Oldest day first, so numbers rise towards today. The counts below are in this order too,
        // the reverse of the parameters: recordGroups(3, 2, 4) gives pictures 1 to 4 to the month,
        // 5 and 6 to the week, and 7 to 9 to today.
        const QDate days[3] = { kRecentToday.addDays(-15), kRecentToday.addDays(-3), kRecentToday };
        const int counts[3] = { month, week, today };
        int n = 1;
        for (int g = 0; g < 3; ++g) {
            writerClock.day = days[g];
            for (int i = 0; i < counts[g]; ++i)
                writer.addFile(makePicture(folder + QStringLiteral("/pictures"), n++));
        }
    }

    // Bundles the world's members for the page or for a group built by hand. The thumbnail cache
    // is picked at the time of the call, so a test that wants another one must set cache before it
    // creates the page.
    RecentServices services()
    {
        return { cloud,
                 login,
                 cache ? *cache : static_cast<platform::ThumbnailCache &>(thumbnails),
                 cellHost,
                 host,
                 store,
                 classifier,
                 uploads };
    }

    // The world keeps ownership, and the returned reference holds until page is replaced or the
    // world ends. A group that a test creates itself as a child of this page has to be destroyed
    // before the world, which declaring it after the world ensures.
    PvRecentArea &makePage()
    {
        page = std::make_unique<PvRecentArea>(services(), nullptr);
        return *page;
    }

    QString folder;
    FixedClock clock;
    QuietCloudAlbumService cloud;
    FakeLogin login;
    FakeGridHost cellHost;
    FakeRecentHost host;
    RecordingThumbnails thumbnails;
    platform::ThumbnailCache *cache = nullptr;
    // Has to stay below folder and clock: members are built in declaration order, and the
    // constructor passes clock to this one.
    PvRecentlyFilesList store;
    FakeClassifier classifier;
    FakeUploadCheck uploads;
    // Declared last so that it is destroyed first, while the services it was given are still
    // alive.
    std::unique_ptr<PvRecentArea> page;
};

// A window size whose page is width x height.
QSize windowFor(int pageWidth, int pageHeight)
{
    // Adds back what the window takes from the page: 20 in width and 114 in height. A page of 320
    // x 200 therefore needs a window of 340 x 314.
    return QSize(pageWidth + 20, pageHeight + 52 + 34 + 28);
}

// Cells that are hidden or fully clipped have an empty visible region and are passed over. For a
// page that was never shown the result is therefore true at once, so callers show the page before
// they wait on this.
bool allVisibleLoaded(PvRecentBaseArea *group)
{
    for (PvFilesListWidget *cell : group->cells()) {
        if (!cell->visibleRegion().isEmpty() && !cell->isLoaded())
            return false;
    }
    return true;
}

// Reads the selection from the cells, going through the groups from 0 to 2 and through each in
// cell order. Tests hold it against page.selectedFiles() to see that what is drawn agrees with
// what the page reports. A group that does not exist is skipped.
QStringList selectedCellPaths(PvRecentArea &page)
{
    QStringList paths;
    for (int g = 0; g < 3; ++g) {
        if (PvRecentBaseArea *group = page.group(g))
            for (PvFilesListWidget *cell : group->cells())
                if (cell->isSelected())
                    paths.append(cell->path());
    }
    return paths;
}

void click(PvFilesListWidget *cell, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(cell, Qt::LeftButton, modifiers, cell->rect().center());
}

} // namespace

// Qt Test runs the private slots in declaration order, calls init() before each test function and
// data row, and takes a slot with the suffix _data as the table for the slot of the same name.
class TestRecent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void groupGeometry_data();
    void groupGeometry();
    void setFilesReusesCellsAndDropsVanishedPictures();
    void scrollStyleFillsTheTemplate();
    void queueTrimsInvisibleCells();
    void teardownWithWaitingWorkersReturns();
    void groupsStackAndScroll();
    void shiftClickSelectsAcrossGroups();
    void selectAllStopsAtTheLimit();
    void rightReleaseOnEmptySpaceClears();
    void ctrlBandTogglesAndInnerBandKeeps();
    void typeFilterKeepsOnlyItsPictures();
    void typeAndBackupFilterFollowsUploadCheck();
    void answersThatDoNotFitEmptyTheGroup_data();
    void answersThatDoNotFitEmptyTheGroup();
    void noPendingAnswerAndNoPictureShowsEmptyPage();
    void renameFollowsSelectionGroupAndStore();
    void endToEndPicturesAndRangeSelection();

private:
    QString worldFolder();

    QTemporaryDir m_dir;
};

void TestRecent::initTestCase()
{
    // The positions and heights expected below are plain pixels, so the scale is pinned to 1 and
    // the cell size to 88. With a gap of 6 this gives the row step of 94 that the tests use.
    setDpiScaleFactorOverride(1.0);
    MultiHelper::setCachedThumbnailCellSize(88);
}

void TestRecent::init()
{
    QVERIFY(m_dir.isValid());
    // mkpath() also creates the world folder itself, which the store and the pictures made
    // directly in it need.
    QVERIFY(QDir().mkpath(worldFolder() + QStringLiteral("/pictures")));
}

// Built from the running test's name and data tag, so init() and the test body arrive at the same
// folder while two rows of one test never share a store. Spaces in the tag become underscores; a
// test without data adds nothing.
QString TestRecent::worldFolder()
{
    return m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction())
                          + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
}

void TestRecent::groupGeometry_data()
{
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QPoint>>("cellPositions");

    // The group is 20 narrower than the page, here 520, and 520 / 94 gives 5 columns. Without
    // pictures the height is 0 rather than that of a lone title.
    QTest::newRow("no pictures") << 540 << 0 << 5 << 0 << QList<QPoint>();
    // A single column is centred: the group is 120 wide, and (120 - 88) / 2 puts the cell at x =
    // 16.
    QTest::newRow("one column centred") << 140 << 1 << 1 << 18 + 94 << QList<QPoint> { { 16, 24 } };
    // Several columns spread over the full width: the group is 300 wide, three cells take 264, and
    // the other 36 make two gaps of 18, so cells start at 0, 106 and 212. Five pictures need two
    // rows, 94 apart.
    QTest::newRow("5 pictures in 3 columns")
        << 320 << 5 << 3 << 18 + 2 * 94
        << QList<QPoint> { { 0, 24 }, { 106, 24 }, { 212, 24 }, { 0, 118 }, { 106, 118 } };
}

void TestRecent::groupGeometry()
{
    QFETCH(int, pageWidth);
    QFETCH(int, pictures);
    QFETCH(int, columns);
    QFETCH(int, height);
    QFETCH(QList<QPoint>, cellPositions);

    RecentWorld world(worldFolder());
    world.host.windowSize = windowFor(pageWidth, 400);
    PvRecentArea &page = world.makePage();
    PvRecentBaseArea group(0, makePictures(world.folder, 1, pictures), world.services(), &page);

    QCOMPARE(group.columns(), columns);
    QCOMPARE(group.width(), pageWidth - 20);
    QCOMPARE(group.height(), height);
    QCOMPARE(group.cells().size(), pictures);
    for (int i = 0; i < pictures; ++i)
        QCOMPARE(group.cells().at(i)->pos(), cellPositions.at(i));
}

// The template supplies "rgba" before the pressed handle's colour.
void TestRecent::scrollStyleFillsTheTemplate()
{
    RecentWorld world(worldFolder());
    world.recordGroups(1, 0, 0);
    PvRecentArea &page = world.makePage();
    page.refresh();
    // Stops the test here if there is no scroll area, since the next line dereferences it.
    QVERIFY(page.scrollArea());
    const QString sheet = page.scrollArea()->styleSheet();
    QVERIFY(sheet.contains("background:rgba(19,36,64,10%)"));
    QVERIFY(sheet.contains("background:rgba(19,36,64,30%)"));
    // A doubled prefix would appear if the inserted colour brought its own "rgba" as well.
    QVERIFY(!sheet.contains("rgbargba"));
}

void TestRecent::setFilesReusesCellsAndDropsVanishedPictures()
{
    RecentWorld world(worldFolder());
    PvRecentArea &page = world.makePage();
    const QStringList paths = makePictures(world.folder, 1, 5);
    // Created before the page is shown, so it becomes visible together with its parent; a child
    // added to a visible widget would stay hidden until shown itself.
    auto group = std::make_unique<PvRecentBaseArea>(1, paths.mid(0, 2), world.services(), &page);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY_WITH_TIMEOUT(allVisibleLoaded(group.get()), kWaitMs);
    const QList<PvFilesListWidget *> firstTwo = group->cells();

    group->setFiles(paths);
    QCOMPARE(group->cells().size(), 5);
    // Compares pointers, not paths: growing the list must keep the existing cell objects and
    // append new ones.
    QCOMPARE(group->cells().mid(0, 2), firstTwo);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(group->cells().at(i)->path(), paths.at(i));
        QCOMPARE(group->cells().at(i)->property("qtspyName").toString(),
                 QStringLiteral("PvRecentBaseArea_fileWidget_%1").arg(i));
    }
    QTRY_VERIFY_WITH_TIMEOUT(allVisibleLoaded(group.get()), kWaitMs);
    // One request for each path shows that the two reused cells kept their thumbnails when the
    // group grew from two pictures to five.
    for (const QString &path : paths)
        QCOMPARE(world.thumbnails.asked().count(path), 1);

    // A QPointer turns null when its object dies. No events run between setFiles() and the checks,
    // so surplus cells must be deleted at once and not by deleteLater().
    const QPointer<PvFilesListWidget> fourth = group->cells().at(3);
    const QPointer<PvFilesListWidget> fifth = group->cells().at(4);
    group->setFiles(paths.mid(0, 3));
    QCOMPARE(group->cells().size(), 3);
    QCOMPARE(group->cells().mid(0, 2), firstTwo);
    QVERIFY(!fourth);
    QVERIFY(!fifth);

    QSignalSpy deleted(group.get(), &PvRecentBaseArea::deleteFile);
    // With the file gone from disk, the same list now has to lose its middle entry, move the third
    // picture to the second cell and report the lost path once. The group was built with index 1,
    // hence RecentSevenDays in the signal.
    QVERIFY(QFile::remove(paths.at(1)));
    group->setFiles(paths.mid(0, 3));
    QCOMPARE(group->files(), QStringList({ paths.at(0), paths.at(2) }));
    QCOMPARE(group->cells().size(), 2);
    QCOMPARE(group->cells().at(1)->path(), paths.at(2));
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted.at(0).at(0).toString(), paths.at(1));
    QCOMPARE(deleted.at(0).at(1).value<RecentListShowType>(), RecentSevenDays);
}

void TestRecent::queueTrimsInvisibleCells()
{
    RecentWorld world(worldFolder());
    // At this width the group has 3 columns, so 60 pictures fill 20 rows, far more than a page 200
    // high can show.
    world.host.windowSize = windowFor(320, 200);
    PvRecentArea &page = world.makePage();
    const QStringList paths = makePictures(world.folder, 1, 60);
    PvRecentBaseArea group(0, paths, world.services(), &page);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    group.layoutCells();
    QTRY_VERIFY_WITH_TIMEOUT(allVisibleLoaded(&group), kWaitMs);
    // Twice the number of cells in the visible rows; with 3 columns, each visible row adds 6 to
    // the limit.
    const int limit = group.visibleRows() * group.columns() * 2;
    const int rowStep = 94;

    // Scroll down a row at a time; while the queue knows no more than the limit, the cells that
    // went out of view keep their thumbnails.
    bool trimmed = false;
    for (int row = 1; row < 20 && !trimmed; ++row) {
        // Taken before the scroll, because this step's trimming is judged by what the queue knew
        // when the step began.
        const int knownBefore = group.queue()->count(QString());
        group.onUpdateStartPos(-row * rowStep);
        QTRY_VERIFY_WITH_TIMEOUT(allVisibleLoaded(&group), kWaitMs);
        // Collects cells that lost a thumbnail: out of view and not loaded although their picture
        // was once asked for. The last condition leaves out cells further down that have not been
        // reached yet.
        QList<PvFilesListWidget *> resetCells;
        for (PvFilesListWidget *cell : group.cells())
            if (cell->visibleRegion().isEmpty() && !cell->isLoaded()
                && world.thumbnails.asked().contains(cell->path()))
                resetCells.append(cell);
        if (knownBefore <= limit) {
            QVERIFY2(resetCells.isEmpty(), qPrintable(QString::number(row)));
            continue;
        }
        QVERIFY(!resetCells.isEmpty());
        // A reset cell must not still be waiting in the queue, or the work for it would go on
        // although nobody sees it.
        for (PvFilesListWidget *cell : resetCells)
            QVERIFY(!group.queue()->pendingPaths().contains(cell->path()));
        trimmed = true;
    }
    // Without this the test would also pass if the limit were never exceeded and no trimming took
    // place.
    QVERIFY(trimmed);

    // A thumbnail for a picture that no cell shows changes nothing.
    const QImage before = group.grab().toImage();
    QList<bool> loaded;
    for (PvFilesListWidget *cell : group.cells())
        loaded.append(cell->isLoaded());
    auto stray = QSharedPointer<QImage>::create(88, 88, QImage::Format_RGB32);
    stray->fill(Qt::red);
    // The group shows pictures 1 to 60, so number 99 matches no cell. Red would be visible in the
    // second grab if it were painted anywhere.
    group.onLoaded(makePicture(world.folder, 99), stray, QSize(88, 88), true);
    QCOMPARE(group.grab().toImage(), before);
    for (int i = 0; i < group.cells().size(); ++i)
        QCOMPARE(group.cells().at(i)->isLoaded(), loaded.at(i));
}

void TestRecent::teardownWithWaitingWorkersReturns()
{
    RecentWorld world(worldFolder());
    PvRecentArea &page = world.makePage();
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // A destructor that hangs would block the test thread, so only another thread can end the run.
    // The 60 seconds cover all 200 rounds together, and qFatal() aborts the process.
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is checked before waiting and after each wake-up, so neither a
        // notification sent early nor a spurious wake-up can mislead the watchdog.
        if (!finished.wait_for(lock, std::chrono::seconds(60), [&] { return done; }))
            qFatal("a group's destructor did not return");
    });
    // Each group is destroyed right after creation, with nothing queued. Whether a worker is
    // already waiting at that moment depends on timing, so many rounds are run to meet both cases.
    for (int i = 0; i < 200; ++i) {
        auto group = std::make_unique<PvRecentBaseArea>(0, QStringList(), world.services(), &page);
        QCOMPARE(group->queue()->pendingPaths(), QStringList());
    }
    {
        // The flag changes under the lock, and the block ends before notify_one() so that the
        // woken thread can take the mutex straight away.
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}

void TestRecent::groupsStackAndScroll()
{
    RecentWorld world(worldFolder());
    world.recordGroups(3, 2, 4);
    PvRecentArea &page = world.makePage();
    page.refresh();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QStringList titles { "today", "in 7 days", "in this month" };
    int y = 0;
    for (int g = 0; g < 3; ++g) {
        PvRecentBaseArea *group = page.group(g);
        QVERIFY(group);
        QCOMPARE(group->title()->nameText(), titles.at(g));
        QCOMPARE(group->y(), y);
        y += group->height() + 6;
    }
    // Each of the three groups is followed by a gap of 6, the last one included, which makes the
    // extra 18.
    QCOMPARE(page.contentWidget()->height(),
             page.group(0)->height() + page.group(1)->height() + page.group(2)->height() + 18);
    QScrollBar *bar = page.scrollArea()->verticalScrollBar();
    QVERIFY(bar->isHidden());

    // Sends one notch downwards, an angle delta of -120, directly to the page. sendEvent() returns
    // after the event is handled, so the position can be checked at once.
    const auto turnWheel = [&page](Qt::KeyboardModifiers modifiers) {
        const QPoint centre = page.rect().center();
        QWheelEvent wheel(centre, page.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&page, &wheel);
    };
    turnWheel(Qt::NoModifier);
    QCOMPARE(page.group(0)->y(), 0);

    // Today's pictures grow taller than the page: the bar shows and the wheel scrolls.
    QStringList many;
    // Starts at 10 because recordGroups() above has used the numbers 1 to 9.
    for (int n = 10; n < 40; ++n)
        many.append(makePicture(world.folder + QStringLiteral("/pictures"), n));
    page.group(0)->setFiles(many);
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kWaitMs);
    turnWheel(Qt::NoModifier);
    QCOMPARE(bar->value(), 120);
    QCOMPARE(page.group(0)->y(), -120);
    QCOMPARE(page.group(1)->y(), -120 + page.group(0)->height() + 6);
    QCOMPARE(page.group(2)->y(), page.group(1)->y() + page.group(1)->height() + 6);

    // With Ctrl held the wheel must not scroll, so the bar stays at the 120 reached by the single
    // notch before.
    turnWheel(Qt::ControlModifier);
    QCOMPARE(bar->value(), 120);
    // Forty notches ask for 4800 pixels. Even in a single column the 30 pictures are only 18 + 30
    // * 94 = 2838 high, so the bar reaches its maximum and must stop there.
    for (int notch = 0; notch < 40; ++notch)
        turnWheel(Qt::NoModifier);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(page.group(0)->y(), -bar->maximum());
}

void TestRecent::shiftClickSelectsAcrossGroups()
{
    RecentWorld world(worldFolder());
    world.recordGroups(3, 2, 4);
    PvRecentArea &page = world.makePage();
    page.refresh();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    PvRecentBaseArea *today = page.group(0);
    PvRecentBaseArea *week = page.group(1);
    PvRecentBaseArea *month = page.group(2);
    QTRY_VERIFY_WITH_TIMEOUT(allVisibleLoaded(month), kWaitMs);

    // The second plain click has to replace the first selection and also move the start of the
    // range. If the start stayed in the month group, the Shift click below would select a
    // different stretch.
    click(month->cells().at(2));
    click(today->cells().at(1));
    QCOMPARE(selectedCellPaths(page), QStringList { today->cells().at(1)->path() });
    QCOMPARE(page.selectedFiles(), QStringList { today->cells().at(1)->path() });

    click(week->cells().at(0), Qt::ShiftModifier);
    const QStringList range { today->cells().at(1)->path(), today->cells().at(2)->path(),
                              week->cells().at(0)->path() };
    QCOMPARE(selectedCellPaths(page), range);
    // selectedFiles() is compared without regard to order, so both lists are sorted; the order on
    // the page was already checked through the cells.
    QStringList selected = page.selectedFiles();
    selected.sort();
    QStringList expected = range;
    expected.sort();
    QCOMPARE(selected, expected);
}

void TestRecent::selectAllStopsAtTheLimit()
{
    RecentWorld world(worldFolder());
    {
        // One transaction for all rows: a hand-over per picture would take seconds.
        FixedClock writerClock;
        PvRecentlyFilesList writer(nullptr, world.folder, writerClock);
        // The writer opens the store first, because the raw connection below inserts into
        // RecentOpenList without creating the table.
        writer.loadFiles();
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(writer.path().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO RecentOpenList VALUES (?, ?, 0, 0)", -1, &insert,
                           nullptr);
        for (int n = 0; n < 600; ++n) {
            const QString path = QDir::toNativeSeparators(
                world.folder + QStringLiteral("/pictures/p%1.jpg").arg(n));
            // Opening for writing creates an empty file. It only has to exist, since a group drops
            // paths that are gone from disk.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray text = path.toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy. The binding outlives the reset,
            // while the byte array ends with this round of the loop.
            sqlite3_bind_text(insert, 1, text.constData(), -1, SQLITE_TRANSIENT);
            // The day is stored as one integer made of year, month and day digits, so later days
            // are larger numbers.
            sqlite3_bind_int64(insert, 2,
                               kRecentToday.toString(QStringLiteral("yyyyMMdd")).toLongLong());
            QCOMPARE(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        // The statement has to be finalized before the connection, because sqlite3_close() refuses
        // to close while one is still open.
        sqlite3_finalize(insert);
        QCOMPARE(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    world.host.windowSize = windowFor(320, 200);
    PvRecentArea &page = world.makePage();
    page.refresh();
    QSignalSpy counts(&page, &PvRecentArea::checkedChanged);
    page.setAllChecked(true);

    // With 600 pictures the selection stops at 500 and holds the first ones in group order, not an
    // arbitrary set.
    QCOMPARE(page.selectedFiles(), page.group(0)->files().mid(0, 500));
    QCOMPARE(counts.last().at(0).toInt(), 500);
    QVERIFY(world.host.limitTips > 0);
    QVERIFY(world.cellHost.tips.contains(QStringLiteral("Up to 500 pictures can be selected")));
}

void TestRecent::rightReleaseOnEmptySpaceClears()
{
    RecentWorld world(worldFolder());
    world.recordGroups(3, 0, 0);
    PvRecentArea &page = world.makePage();
    page.refresh();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    PvRecentBaseArea *today = page.group(0);
    const QPoint emptySpot(page.width() / 2, page.height() - 10);
    // Makes sure that the chosen spot, 10 pixels above the lower edge, is not covered by a cell;
    // otherwise the releases below would test something else.
    QVERIFY(!qobject_cast<PvFilesListWidget *>(page.childAt(emptySpot)));
    QSignalSpy emptyClicks(&page, &PvRecentArea::rightClickEmpty);

    click(today->cells().at(0));
    // While the host reports a rubber band, a right release belongs to the band, so it neither
    // clears the selection nor emits rightClickEmpty. The same release with the flag off does
    // both.
    world.host.rubberBand = true;
    QTest::mouseRelease(&page, Qt::RightButton, Qt::NoModifier, emptySpot);
    QCOMPARE(page.selectedFiles().size(), 1);
    QCOMPARE(emptyClicks.size(), 0);

    world.host.rubberBand = false;
    QTest::mouseRelease(&page, Qt::RightButton, Qt::NoModifier, emptySpot);
    QCOMPARE(page.selectedFiles(), QStringList());
    QCOMPARE(selectedCellPaths(page), QStringList());
    QCOMPARE(emptyClicks.size(), 1);
}

void TestRecent::ctrlBandTogglesAndInnerBandKeeps()
{
    RecentWorld world(worldFolder());
    world.recordGroups(3, 0, 0);
    PvRecentArea &page = world.makePage();
    page.refresh();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    PvRecentBaseArea *today = page.group(0);
    const QList<PvFilesListWidget *> cells = today->cells();
    click(cells.at(0));

    // A band over the first two cells, in page coordinates, with Ctrl alone.
    page.beginRubberBand();
    // The corners are the centres of the two cells, so the band covers part of each without
    // containing either. With Ctrl, the selected first cell turns off and the second turns on.
    const QRect firstTwo(today->mapToParent(cells.at(0)->geometry().center()),
                         today->mapToParent(cells.at(1)->geometry().center()));
    page.selectInRect(firstTwo, true);
    QCOMPARE(selectedCellPaths(page), QStringList { cells.at(1)->path() });

    // A band wholly inside one cell leaves it as it was.
    page.beginRubberBand();
    // A 4 x 4 band that starts at the centre of the selected cell never crosses its border, so the
    // cell stays selected even without Ctrl.
    const QRect inside(today->mapToParent(cells.at(1)->geometry().center()), QSize(4, 4));
    page.selectInRect(inside, false);
    QCOMPARE(selectedCellPaths(page), QStringList { cells.at(1)->path() });
}

void TestRecent::typeFilterKeepsOnlyItsPictures()
{
    RecentWorld world(worldFolder());
    world.login.user = QStringLiteral("u1");
    world.recordGroups(3, 2, 4);
    PvRecentArea &page = world.makePage();
    page.refresh();
    // Slot 1 holds the picture type and slot 0 the upload state. The page reads them on
    // reloadGroups(), which empties each group until its answer arrives.
    world.host.filters[1] = 2;
    page.reloadGroups();

    for (int g = 0; g < 3; ++g) {
        QCOMPARE(page.group(g)->files(), QStringList());
        QCOMPARE(page.group(g)->height(), 0);
    }
    QCOMPARE(world.classifier.requests.size(), 3);
    // Answers arrive in any order; code 4 is an invoice, 1 and 9 are not.
    for (int g : { 2, 0, 1 }) {
        const RecordedRequest &request = world.classifier.requests.at(g);
        QCOMPARE(request.userId, QStringLiteral("u1"));
        QVERIFY(!request.uploadedOnly);
        QList<int> codes;
        QStringList invoices;
        for (int i = 0; i < request.paths.size(); ++i) {
            // Positions 0 to 3 get the codes 4, 1, 4 and 9, so the even positions are kept. Three
            // pictures leave two, two leave one and four leave two, which gives the total of 5
            // checked at the end.
            codes.append(i % 2 == 0 ? 4 : (i % 3 == 0 ? 9 : 1));
            if (i % 2 == 0)
                invoices.append(request.paths.at(i));
        }
        emit world.classifier.sigClassified(request.key, request.paths, codes);
        QCOMPARE(page.group(g)->files(), invoices);
        QCOMPARE(page.group(g)->cells().size(), invoices.size());
    }
    QCOMPARE(page.pictureCount(), 2 + 1 + 2);
}

void TestRecent::typeAndBackupFilterFollowsUploadCheck()
{
    RecentWorld world(worldFolder());
    world.login.user = QStringLiteral("u1");
    world.recordGroups(0, 0, 4);
    PvRecentArea &page = world.makePage();
    page.refresh();
    world.host.filters[0] = 2;
    world.host.filters[1] = 2;
    page.reloadGroups();

    // Only the month has pictures, so the two empty groups must not send a request.
    QCOMPARE(world.classifier.requests.size(), 1);
    const RecordedRequest classify = world.classifier.requests.first();
    QVERIFY(classify.uploadedOnly);
    // The third picture fails the type filter. The other three go on to the upload check, and the
    // group stays empty until that second answer is in.
    emit world.classifier.sigClassified(classify.key, classify.paths, { 4, 4, 1, 4 });
    QCOMPARE(page.group(2)->files(), QStringList());
    QCOMPARE(world.uploads.requests.size(), 1);
    const RecordedRequest check = world.uploads.requests.first();
    QCOMPARE(check.paths,
             QStringList({ classify.paths.at(0), classify.paths.at(1), classify.paths.at(3) }));

    // The answers belong to the narrowed list, not to the original one: dropping its first entry
    // leaves the second and fourth of the classified pictures.
    emit world.uploads.fileUploaded(check.key, QStringLiteral("u1"), check.paths,
                                    { false, true, true });
    QCOMPARE(page.group(2)->files(), QStringList({ check.paths.at(1), check.paths.at(2) }));
}

void TestRecent::answersThatDoNotFitEmptyTheGroup_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("stale key") << "stale";
    QTest::newRow("another user") << "user";
    QTest::newRow("filter switched off") << "off";
    QTest::newRow("unequal lists") << "unequal";
}

void TestRecent::answersThatDoNotFitEmptyTheGroup()
{
    QFETCH(QString, fault);
    RecentWorld world(worldFolder());
    world.login.user = QStringLiteral("u1");
    world.recordGroups(3, 0, 0);
    PvRecentArea &page = world.makePage();
    page.refresh();
    // The upload answer carries a user id, so the wrong-user row turns on the upload filter alone
    // and goes straight to that check. The other rows use the type filter.
    world.host.filters[fault == "user" ? 0 : 1] = 2;
    page.reloadGroups();
    // Installed after the reload, so it counts only what follows from the answer below.
    QSignalSpy empty(&page, &PvRecentArea::showNoImageWidget);

    QCOMPARE(page.group(0)->files(), QStringList());
    if (fault == "user") {
        const RecordedRequest check = world.uploads.requests.first();
        emit world.uploads.fileUploaded(check.key, QStringLiteral("u2"), check.paths,
                                        { true, true, true });
    } else {
        // A copy, not a reference, since the reload in the stale case adds another request to this
        // list.
        const RecordedRequest first = world.classifier.requests.first();
        // The second reload asks again under a new key, so the old answer is ignored and the page
        // still waits for the new one.
        if (fault == "stale")
            page.reloadGroups();
        if (fault == "off")
            world.host.filters[1] = 0;
        const QList<int> codes = fault == "unequal" ? QList<int> { 4, 4 } : QList<int> { 4, 4, 4 };
        emit world.classifier.sigClassified(first.key, first.paths, codes);
    }
    QCOMPARE(page.group(0)->files(), QStringList());
    // Only a fresh request keeps the empty page away.
    QCOMPARE(empty.size(), fault == "stale" ? 0 : 1);
}

void TestRecent::noPendingAnswerAndNoPictureShowsEmptyPage()
{
    RecentWorld world(worldFolder());
    world.recordGroups(1, 1, 1);
    PvRecentArea &page = world.makePage();
    page.refresh();
    // Code 4 does not match this type, so each group ends up empty once its answer arrives.
    world.host.filters[1] = 3;
    QSignalSpy empty(&page, &PvRecentArea::showNoImageWidget);
    page.reloadGroups();
    QCOMPARE(empty.size(), 0);
    // The empty page may appear only after the last of the three answers, whatever their order,
    // and only once. The check at the top of each round would catch an early signal.
    for (int g : { 1, 2, 0 }) {
        QCOMPARE(empty.size(), 0);
        const RecordedRequest &request = world.classifier.requests.at(g);
        emit world.classifier.sigClassified(request.key, request.paths, { 4 });
    }
    QCOMPARE(empty.size(), 1);
}

void TestRecent::renameFollowsSelectionGroupAndStore()
{
    RecentWorld world(worldFolder());
    world.recordGroups(3, 0, 0);
    PvRecentArea &page = world.makePage();
    page.refresh();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    PvRecentBaseArea *today = page.group(0);
    const QString oldPath = today->files().at(1);
    const QString newPath = QDir::toNativeSeparators(world.folder + QStringLiteral("/renamed.jpg"));
    click(today->cells().at(1));
    // The file moves on disk before the page is told, so the new path exists when the page takes
    // it over. It also lies in a different folder, so more than the file name changes.
    QVERIFY(QFile::rename(oldPath, newPath));

    page.renamePicture(oldPath, newPath);
    QCOMPARE(page.selectedFiles(), QStringList { newPath });
    QCOMPARE(today->files().at(1), newPath);
    QCOMPARE(today->cells().at(1)->path(), newPath);
    QCOMPARE(world.store.todayFiles().at(1), newPath);

    FixedClock clock;
    // A fresh store on the same folder shows that the rename reached the disk and not just the
    // page's copy in memory.
    PvRecentlyFilesList reread(nullptr, world.folder, clock);
    reread.loadFiles();
    QVERIFY(reread.todayFiles().contains(newPath));
    QVERIFY(!reread.todayFiles().contains(oldPath));
}

void TestRecent::endToEndPicturesAndRangeSelection()
{
    // Declared before the world, and so is the window, so that both outlive the page. The world
    // deletes the page first, which takes it out of the window's children and avoids a second
    // deletion.
    platform::FreedesktopThumbnailCache cache;
    QWidget window;
    RecentWorld world(worldFolder());
    world.cache = &cache;
    world.recordGroups(3, 2, 4);
    window.resize(world.host.windowSize);
    world.page = std::make_unique<PvRecentArea>(world.services(), &window);
    PvRecentArea &page = *world.page;
    page.refresh();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    int checked = 0;
    for (int g = 0; g < 3; ++g) {
        PvRecentBaseArea *group = page.group(g);
        QVERIFY(group);
        QTRY_VERIFY_WITH_TIMEOUT(allVisibleLoaded(group), kWaitMs);
        const QImage shot = group->grab().toImage();
        for (PvFilesListWidget *cell : group->cells()) {
            if (cell->visibleRegion().isEmpty())
                continue;
            // The grab covers the group alone, and a cell's geometry is relative to the group, so
            // its centre can be used directly as a pixel position.
            const QColor seen = shot.pixelColor(cell->geometry().center());
            const QColor wanted = colourOf(pictureNumber(cell->path()));
            QVERIFY2(
                near(seen, wanted),
                qPrintable(cell->path() + ": " + seen.name() + " instead of " + wanted.name()));
            ++checked;
        }
    }
    // Cells out of view were skipped above, so the count shows that all 3 + 2 + 4 pictures were
    // really compared.
    QCOMPARE(checked, 9);

    // The range runs from the last picture of today to the last of the week, so it crosses the
    // border between the groups and holds three pictures.
    click(page.group(0)->cells().at(2));
    click(page.group(1)->cells().at(1), Qt::ShiftModifier);
    QCOMPARE(
        selectedCellPaths(page),
        QStringList({ page.group(0)->cells().at(2)->path(), page.group(1)->cells().at(0)->path(),
                      page.group(1)->cells().at(1)->path() }));
    QCOMPARE(page.selectedFiles().size(), 3);
}

// Supplies main() with the application object that widgets need. The include below it is required
// because a class with Q_OBJECT defined in a .cpp file needs its generated code compiled in the
// same place.
QTEST_MAIN(TestRecent)
#include "tst_recent.moc"
