/*
 * Drives a real PvMultiPhotoArea with mouse clicks, rubber bands, drags and cloud answers, then
 * checks which entries are listed and selected and what their cells show. Tests that need a grid
 * build a fresh SelectionWorld, so no selection carries over from one test to the next. For a
 * local folder, list() has to run first, because entries and cells exist only once the listing has
 * finished. Cloud tests instead emit the answer through RecordingCloud. The entry list changes at
 * once while cells may follow later, which is why some cell checks poll.
 */
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/GridServices.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/pictures/RubberBandRule.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "support/GridFakes.h"
#include "tests/foundation/support/FakeHelperServices.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

namespace {

// Upper bound for one polled wait. A wait returns as soon as its condition holds, so the long
// limit costs time only when a test fails.
constexpr int kWaitMs = 10000;

// A grid of 4 columns by 3 visible rows of 88-pixel cells over a folder of generated files.
struct SelectionWorld
{
    // The fakes are filled in before the grid is built, so whatever its constructor asks for
    // already has an answer.
    SelectionWorld()
    {
        host.cloud = &cloud;
        login.user = QStringLiteral("u1");
        // Any path gets the same generated image, so the files that list() creates can stay empty.
        thumbnails.image = [](const QString &) {
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            return image;
        };
        grid = std::make_unique<PvMultiPhotoArea>(services, nullptr, false);
        // Four 88-pixel cells take 352 of the 410 pixels and a fifth would need 440, so a row
        // holds four. Two rows take 176 of the 250 pixels, which leaves the third row partly
        // visible.
        grid->setFixedSize(410, 250);
        // The lambda reads grid when it is called, not when it is assigned, so it can be used only
        // while the grid exists.
        host.selection = [this] { return grid->selectedFiles(); };
    }
    // The grid has to go first, while the fakes it was given through services are still alive.
    ~SelectionWorld() { grid.reset(); }

    // File numbers start at 1 but slots and entries start at 0. A test that needs the file of a
    // certain slot therefore asks entryAt() for it.
    QString path(int i) const { return dir.path() + QStringLiteral("/img%1.jpg").arg(i); }
    void list(int count)
    {
        for (int i = 1; i <= count; ++i) {
            // Opening for writing is enough to create an empty file, and the QFile closes it at
            // the end of the pass.
            QFile file(path(i));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        grid->loadLocalFolder(dir.path(), 101, false);
        // A finished listing does not mean that cells are on screen yet, so the first cell is
        // waited for separately. Without both waits a click could find no cell.
        QVERIFY(QTest::qWaitFor([&] { return grid->isListingFinished(); }, kWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return shownCell(0); }, kWaitMs));
    }
    // Looks for the slot number a cell carries, not its place in cells(). The result is null when
    // no cell carries that slot, so callers test it or rely on list() having shown it.
    PvFilesListWidget *cellAt(int slot) const
    {
        for (PvFilesListWidget *cell : grid->cells())
            if (cell->index() == slot)
                return cell;
        return nullptr;
    }
    bool shownCell(int slot) const
    {
        PvFilesListWidget *cell = cellAt(slot);
        return cell && cell->isVisible();
    }
    void click(int slot, Qt::KeyboardModifiers modifiers = {})
    {
        PvFilesListWidget *cell = cellAt(slot);
        QVERIFY(cell);
        // The point is measured from the bottom edge: in a cell 88 pixels high it is (20, 68).
        QTest::mouseClick(cell, Qt::LeftButton, modifiers, QPoint(20, cell->height() - 20));
    }
    // Both ends are included, in listing order: entries(3, 3) is one path and entries(0, 499) is
    // 500.
    QStringList entries(int from, int to) const
    {
        QStringList paths;
        for (int e = from; e <= to; ++e)
            paths.append(grid->entryAt(e).path);
        return paths;
    }
    // The widget the cells lie on, which receives clicks that miss them. At least one cell must
    // exist, because first() needs a non-empty list.
    QWidget *content() const { return grid->cells().first()->parentWidget(); }

    QTemporaryDir dir;
    ImageFormats formats;
    RecordingCloud cloud;
    FakeLogin login;
    FakeGridHost host;
    RecordingThumbnails thumbnails;
    // Members are initialised in declaration order, so this has to stay below the fakes it refers
    // to. The one host fills two of the roles.
    GridServices services { formats, cloud, login, host, host, thumbnails };
    std::unique_ptr<PvMultiPhotoArea> grid;
};

// For checks where the order of selecting does not matter. The list is taken by value, so the
// caller's copy keeps its order.
QStringList sorted(QStringList paths)
{
    paths.sort();
    return paths;
}

} // namespace

class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        // Set before any grid is built, since the positions and sizes used in these tests count on
        // 88-pixel cells at scale 1.
        MultiHelper::setCachedThumbnailCellSize(88);
        // QSignalSpy can record an argument of this type only if it is registered, and the rename
        // test spies on a signal that carries it.
        qRegisterMetaType<std::vector<FuncGuidePictureInfo>>();
    }

    // No folder is listed here: selectPath() also accepts paths the grid does not show. Each of
    // the 500 accepted paths emits checkedChanged once, and the next one returns false.
    void atMostFiveHundred()
    {
        SelectionWorld world;
        QSignalSpy changed(world.grid.get(), &PvMultiPhotoArea::checkedChanged);
        for (int i = 1; i <= 500; ++i)
            QVERIFY(world.grid->selectPath(QStringLiteral("/p/%1.jpg").arg(i), true));
        QCOMPARE(changed.count(), 500);
        QVERIFY(world.host.tips.isEmpty());
        QVERIFY(!world.grid->selectPath(QStringLiteral("/p/501.jpg"), true));
        QCOMPARE(world.host.tips,
                 QStringList { QStringLiteral("Up to 500 pictures can be selected") });
        // A picture already selected is refused at the limit too, but without a second tip.
        QVERIFY(!world.grid->selectPath(QStringLiteral("/p/1.jpg"), true));
        QCOMPARE(world.host.tips.size(), 1);
        QCOMPARE(world.grid->selectedFiles().size(), 500);
    }

    void selectAllStopsAtTheLimit()
    {
        SelectionWorld world;
        world.list(600);
        world.grid->setAllChecked(true);
        // Compared without sorting: of the 600 entries exactly the first 500 in listing order are
        // taken, and the other 100 stay unselected.
        QCOMPARE(world.grid->selectedFiles(), world.entries(0, 499));
        QVERIFY(world.cellAt(0)->isSelected());
        world.grid->setAllChecked(false);
        QVERIFY(world.grid->selectedFiles().isEmpty());
        QVERIFY(!world.cellAt(0)->isSelected());
    }

    void clicksAndShiftRanges()
    {
        SelectionWorld world;
        world.list(20);
        world.click(3);
        QCOMPARE(world.grid->selectedFiles(), world.entries(3, 3));
        world.click(9, Qt::ShiftModifier);
        QCOMPARE(sorted(world.grid->selectedFiles()), sorted(world.entries(3, 9)));
        // Twelve slots are the 4 by 3 cells in view, so cellAt() finds a cell for each of them.
        for (int slot = 0; slot < 12; ++slot)
            QCOMPARE(world.cellAt(slot)->isSelected(), slot >= 3 && slot <= 9);
        // The range still starts at slot 3, the last plain click, and not at 9. It replaces the
        // earlier range, so 3 to 9 becomes 1 to 3 and slots 4 to 9 go off.
        world.click(1, Qt::ShiftModifier);
        QCOMPARE(sorted(world.grid->selectedFiles()), sorted(world.entries(1, 3)));
        QVERIFY(!world.cellAt(9)->isSelected());
        world.click(5);
        QCOMPARE(world.grid->selectedFiles(), world.entries(5, 5));
        QVERIFY(!world.cellAt(1)->isSelected());
    }

    void releaseOnEmptySpace()
    {
        SelectionWorld world;
        world.list(5);
        QSignalSpy rightClickEmpty(world.grid.get(), &PvMultiPhotoArea::rightClickEmpty);
        const QPoint empty(200, 200);
        // Five cells fill one row and the start of a second, so this point should be free. If a
        // cell lay here it would take the clicks and the test would check something else.
        QVERIFY(!world.content()->childAt(empty));

        world.click(1);
        // While a band is active, the release belongs to the band and must leave the selection
        // alone. The same click without a band clears it.
        world.host.rubberBandActive = true;
        QTest::mouseClick(world.content(), Qt::LeftButton, {}, empty);
        QCOMPARE(world.grid->selectedFiles().size(), 1);
        world.host.rubberBandActive = false;

        QTest::mouseClick(world.content(), Qt::LeftButton, {}, empty);
        QVERIFY(world.grid->selectedFiles().isEmpty());
        QCOMPARE(rightClickEmpty.count(), 0);
        world.click(1);
        // Either button clears the selection, but the right one also emits rightClickEmpty.
        QTest::mouseClick(world.content(), Qt::RightButton, {}, empty);
        QVERIFY(world.grid->selectedFiles().isEmpty());
        QCOMPARE(rightClickEmpty.count(), 1);
    }

    void bandRule_data()
    {
        QTest::addColumn<QRect>("band");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("selectedAtStart");
        QTest::addColumn<int>("effect");
        // Measured against the picture in bandRule(), which covers 0 to 87 both ways. This band
        // lies wholly within it, the next runs from x = -10 to 29 and so sticks out on the left,
        // and the last starts at 200, clear of it.
        const QRect inside(10, 10, 20, 20);
        const QRect crossing(-10, 50, 40, 10);
        const QRect apart(200, 200, 10, 10);
        const int unchanged = int(RubberBandEffect::Unchanged);
        const int select = int(RubberBandEffect::Select);
        const int deselect = int(RubberBandEffect::Deselect);
        QTest::newRow("inside the picture") << inside << false << true << unchanged;
        QTest::newRow("inside, toggling") << inside << true << true << unchanged;
        QTest::newRow("crossing") << crossing << false << false << select;
        QTest::newRow("apart") << apart << false << true << deselect;
        QTest::newRow("toggle crossing a selected one") << crossing << true << true << deselect;
        QTest::newRow("toggle crossing an unselected one") << crossing << true << false << select;
        // Toggling works from the state at the start of the band, not the current one. A picture
        // the band has left therefore returns to what it was, here selected.
        QTest::newRow("toggle apart keeps the start") << apart << true << true << select;
    }
    void bandRule()
    {
        QFETCH(QRect, band);
        QFETCH(bool, toggle);
        QFETCH(bool, selectedAtStart);
        QFETCH(int, effect);
        const QRect picture(0, 0, 88, 88);
        QCOMPARE(int(rubberBandEffect(band, picture, toggle, selectedAtStart)), effect);
    }

    void bandOverTheGrid()
    {
        SelectionWorld world;
        world.list(8);
        const QRect first = world.cellAt(0)->geometry();
        const QRect third = world.cellAt(2)->geometry();
        // Inside one cell: nothing changes.
        world.grid->rubberBandSelect(first.adjusted(10, 10, -10, -10), false);
        QVERIFY(world.grid->selectedFiles().isEmpty());
        // Runs from the middle of slot 0 to the middle of slot 2, so it crosses three cells and
        // lies inside none of them.
        const QRect acrossThree(first.center(), third.center());
        world.grid->rubberBandSelect(acrossThree, false);
        QCOMPARE(sorted(world.grid->selectedFiles()), sorted(world.entries(0, 2)));
        // Toggling from that start: the crossed selected ones go off, the others come on.
        world.grid->setBandStartSelection(world.grid->selectedFiles());
        const QRect secondToFourth(world.cellAt(1)->geometry().center(),
                                   world.cellAt(3)->geometry().center());
        // The start selection is slots 0, 1 and 2, and the band crosses 1, 2 and 3. Slots 1 and 2
        // go off, 3 comes on, and 0 is not crossed and stays, which leaves 0 and 3.
        world.grid->rubberBandSelect(secondToFourth, true);
        QCOMPARE(sorted(world.grid->selectedFiles()),
                 sorted({ world.grid->entryAt(0).path, world.grid->entryAt(3).path }));
        // A picture whose file vanished is dropped when a band passes.
        QVERIFY(QFile::remove(world.path(5)));
        world.grid->rubberBandSelect(acrossThree, false);
        // Eight entries become seven. The check goes by path, so it does not matter in which slot
        // the listing had put the file.
        QCOMPARE(world.grid->entryCount(), 7);
        for (int e = 0; e < world.grid->entryCount(); ++e)
            QVERIFY(world.grid->entryAt(e).path != world.path(5));
    }

    void uploadAnswersAndStates()
    {
        SelectionWorld world;
        world.list(3);
        const QString first = world.grid->entryAt(0).path;
        // The same path is answered for another user, for no user and for the logged-in user u1.
        // The lambda holds its own copy of the path.
        world.cloud.answer([first](RecordingCloud *cloud) {
            emit cloud->checkFileUploadedFinish(QStringLiteral("u2"), { { first, true } });
            emit cloud->checkFileUploadedFinish(QString(), { { first, true } });
            emit cloud->checkFileUploadedFinish(QStringLiteral("u1"), { { first, true } });
        });
        QVERIFY(QTest::qWaitFor([&] { return world.grid->entryAt(0).uploadStateKnown; }, kWaitMs));
        QVERIFY(world.grid->entryAt(0).uploaded);
        QVERIFY(world.cellAt(0)->isUploaded());

        world.grid->onPicSizeGet(first, QSize(640, 480));
        QCOMPARE(world.grid->entryAt(0).width, 640);
        QCOMPARE(world.grid->entryAt(0).height, 480);

        // Counted first, so that checks already made for the listing are left out and exactly one
        // more is expected.
        const int checksBefore = world.cloud.uploadChecks().size();
        world.grid->refreshUploadStates();
        // The old answer is dropped at once, before the new check is even asked, and the cell
        // stops showing it.
        QVERIFY(!world.grid->entryAt(0).uploadStateKnown);
        QVERIFY(!world.cellAt(0)->isUploaded());
        QVERIFY(QTest::qWaitFor(
            [&] { return world.cloud.uploadChecks().size() == checksBefore + 1; }, kWaitMs));
    }

    void refreshOfACloudListingDoesNothing()
    {
        SelectionWorld world;
        world.host.kind = 2;
        world.grid->showCloudPhotos(0);
        // The key is set as soon as the call returns, so this test needs neither a shown grid nor
        // an answered page.
        QCOMPARE(world.grid->folderKey(), QStringLiteral("0"));
        const int checksBefore = world.cloud.uploadChecks().size();
        // The upload check would be asked at once, on this thread.
        world.grid->refreshUploadStates();
        QCOMPARE(world.cloud.uploadChecks().size(), checksBefore);
    }

    void removalMovesLaterCellsUp()
    {
        SelectionWorld world;
        world.list(10);
        const QString removed = world.grid->entryAt(2).path;
        const QString next = world.grid->entryAt(3).path;
        QVERIFY(QFile::remove(removed));
        world.grid->removePicture(removed);
        QCOMPARE(world.grid->entryCount(), 9);
        QCOMPARE(world.grid->entryAt(2).path, next);
        // The entries have moved already, but the cell of slot 2 takes over the next picture
        // later.
        QVERIFY(QTest::qWaitFor([&] { return world.cellAt(2) && world.cellAt(2)->path() == next; },
                                kWaitMs));
        // Nine entries fill slots 0 to 8. The tenth cell may be gone or just hidden, and both are
        // accepted.
        QVERIFY(!world.cellAt(9) || !world.cellAt(9)->isVisible());
    }

    void removalInACloudPageKeepsTheOtherIds()
    {
        SelectionWorld world;
        world.host.kind = 2;
        world.grid->show();
        world.grid->showCloudPhotos(0);
        // The page has to be asked for before it can be answered.
        QVERIFY(QTest::qWaitFor([&] { return world.cloud.pages().size() == 1; }, kWaitMs));
        world.cloud.answer([](RecordingCloud *cloud) {
            auto page = std::make_shared<Files_Lists_Result>();
            // The total equals the number of items, so this one page is the whole listing.
            page->total = 3;
            for (qint64 id : { 11, 12, 13 }) {
                Files_Lists_Item_Result item;
                item.fileid = id;
                page->items.push_back(item);
            }
            emit cloud->cloudPhotosGet(replyFor(QStringLiteral("u1")), 2, 0, page);
        });
        QVERIFY(QTest::qWaitFor([&] { return world.grid->entryCount() == 3; }, kWaitMs));
        // A cloud entry has its file id as text in place of a path, and it is removed by that
        // text.
        world.grid->removePicture(QStringLiteral("12"));
        QCOMPARE(world.grid->entryCount(), 2);
        QCOMPARE(world.grid->entryAt(0).path, QStringLiteral("11"));
        QCOMPARE(world.grid->entryAt(1).path, QStringLiteral("13"));
    }

    void renameFollowsEntrySelectionAndInfo()
    {
        SelectionWorld world;
        world.list(4);
        world.click(1);
        const QString old = world.grid->entryAt(1).path;
        const QString renamed = world.dir.path() + QStringLiteral("/renamed.jpg");
        QVERIFY(QFile::rename(old, renamed));
        // The signal is overloaded, so the variant with the picture list has to be named. The spy
        // is made after the click and so counts just the rename.
        QSignalSpy guide(world.grid.get(),
                         QOverload<const std::vector<FuncGuidePictureInfo> &>::of(
                             &PvMultiPhotoArea::updateFuncGuideArea));
        // Takes the new path alone. The old one has to come from the selection, which is why slot
        // 1 was clicked first.
        world.grid->renameSelectedPicture(renamed);
        QCOMPARE(world.grid->entryAt(1).path, renamed);
        QCOMPARE(world.grid->selectedFiles(), QStringList { renamed });
        QCOMPARE(world.cellAt(1)->path(), renamed);
        QCOMPARE(world.grid->selectedInfos().size(), size_t(1));
        QCOMPARE(world.grid->selectedInfos().front().path, renamed);
        QCOMPARE(guide.count(), 1);
    }

    void dropsOfPicturesGoToTheView()
    {
        // The picture suffixes come from the shell's format list.
        FakeShell shell;
        shell.hasRegistry = true;
        shell.filters = QStringList { "*.jpg", "*.png" };
        HelperServices helpers;
        helpers.shell = &shell;
        // Declared before world, so the shell is in place before the formats and the grid are
        // built and outlasts them.
        ScopedHelperServices scoped(helpers);
        SelectionWorld world;
        world.list(1);
        QTemporaryDir other;
        const QString picture = other.path() + QStringLiteral("/new.png");
        const QString text = other.path() + QStringLiteral("/notes.txt");
        for (const QString &path : { picture, text }) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QSignalSpy dropped(world.grid.get(), &PvMultiPhotoArea::filesDropped);
        QMimeData textOnly;
        textOnly.setUrls({ QUrl::fromLocalFile(text) });
        QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &textOnly, Qt::LeftButton, {});
        QCoreApplication::sendEvent(world.grid.get(), &refused);
        QVERIFY(!refused.isAccepted());

        QMimeData both;
        // One picture among the files is enough for the drag to be accepted. The text file comes
        // first to show that it does not decide, and it is missing from the signal.
        both.setUrls({ QUrl::fromLocalFile(text), QUrl::fromLocalFile(picture) });
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &both, Qt::LeftButton, {});
        QCoreApplication::sendEvent(world.grid.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &both, Qt::LeftButton, {});
        QCoreApplication::sendEvent(world.grid.get(), &drop);
        // wait() counts only signals that arrive after it starts, so filesDropped has to come from
        // the event loop and not from within sendEvent().
        QVERIFY(dropped.wait(kWaitMs));
        // The target is the folder being shown, not the one the picture was dragged from.
        QCOMPARE(dropped.at(0).at(0).toString(), world.dir.path());
        QCOMPARE(dropped.at(0).at(1).toStringList(), QStringList { picture });
    }
};

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
