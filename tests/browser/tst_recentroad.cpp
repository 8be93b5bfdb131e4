/*
 * Drives the real browsing view with simulated mouse input and checks what its recent page shows
 * and selects. One fixture object serves the whole run: initTestCase writes nine coloured pictures
 * into a store on disk, and each test then opens its own window over the shared store, fakes and
 * service bundles. Helpers turn clicks, list choices and drags into mouse events, and name cells
 * by group and place so that expectations read as short strings. The tests rely on the nine
 * pictures keeping their names, so the one that renames files comes last.
 */
#include "actions/filter/PvComboBoxButton.h"
#include "actions/filter/PvComboxItemButton.h"
#include "actions/filter/PvComboxList.h"
#include "actions/panel/PvFuncGuideArea.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/overlays/PvPaintRectWidget.h"
#include "browser/recent/PvRecentArea.h"
#include "browser/recent/PvRecentBaseArea.h"
#include "browser/recent/PvRecentlyFilesList.h"
#include "browser/recent/RecentPageServices.h"
#include "browser/toolbar/PvToolBarWidget.h"
#include "browser/toolbar/ToolbarServices.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/GridMetrics.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageChangeType.h"
#include "image/model/ImageServices.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/suite/DpiScale.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/widgets/PvCheckBox.h"
#include "support/RecentFakes.h"
#include "support/ToolbarFakes.h"
#include "support/ViewRoad.h"
#include "tests/actions/support/FilterFakes.h"
#include "tests/actions/support/FuncGuideFakes.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/QuietCloudAlbumService.h"
#include "tests/support/WalkingSearch.h"

#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kWaitMs = 20000;
// A picture's number fixes its colour, so a cell can be matched to its file from pixels. 47 shares
// no factor with 360, so hues repeat only after 360 numbers; 1 to 9 give 47, 94, 141, 188, 235,
// 282, 329, 16 and 63.
QColor colourOf(int n)
{
    return QColor::fromHsv((n * 47) % 360, 200, 220);
}

// Undoes the naming of initTestCase: "pic7.jpg" loses its suffix and first three letters and gives
// 7. A name of another shape, such as "home1.jpg", gives 0.
int pictureNumber(const QString &path)
{
    return QFileInfo(path).completeBaseName().mid(3).toInt();
}

// Cells out of sight are passed over, so a group with no visible cell counts as loaded at once. A
// caller that needs real cells has to count them itself, as the colour check does.
bool allVisibleLoaded(PvRecentBaseArea *group)
{
    for (PvFilesListWidget *cell : group->cells())
        if (!cell->visibleRegion().isEmpty() && !cell->isLoaded())
            return false;
    return true;
}

void click(PvFilesListWidget *cell, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(cell, Qt::LeftButton, modifiers, QPoint(20, cell->height() - 20));
}

// The first click has to open the list before an item can be hit. In the time filter item 0 is all
// pictures and 1 is recent used. A failed QVERIFY leaves only this helper; the calling test runs
// on.
void choose(PvComboBoxButton *box, int item)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->list()->isVisible());
    QTest::mouseClick(box->list()->items().at(item), Qt::LeftButton);
}

// The band over the recent page as the user draws it: a press on the empty space under from,
// moves with the left button held to to, then the release; both points in the pane's
// coordinates.
QRect dragBand(PvMiddleWidget *middle, const QPoint &from, const QPoint &to,
               Qt::KeyboardModifiers modifiers)
{
    // The press has to hit a child widget that is not a cell. The empty QRect tells the caller
    // that the point was unusable.
    QWidget *target = middle->childAt(from);
    if (!target || qobject_cast<PvFilesListWidget *>(target))
        return QRect();
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(middle, from));
    const QPoint steps[] = { from + (to - from) / 2, to };
    for (const QPoint &step : steps) {
        const QPoint local = target->mapFrom(middle, step);
        // Built by hand because QTest::mouseMove takes neither held buttons nor modifiers. The
        // modifiers travel on these moves alone; press and release go without them, so Ctrl
        // reaches the band only here.
        QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        QApplication::sendEvent(target, &move);
    }
    // Read before the release, which ends the band and hides it.
    const QRect seen = middle->rubberBand()->selectionRect();
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(middle, to));
    return seen;
}

} // namespace

// The recent pictures in the real browsing view: "recent used" in the toolbar shows the three
// time groups of the store; a click and a shift-click, or a rubber band, select across them.
class TestRecentRoad : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the tests. Numbers run on through the groups: pic1 to pic4 are
    // dated 15 days back, pic5 and pic6 three days back, pic7 to pic9 on kRecentToday.
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        // The brace lists of the two bundles leave search out, so it is set here, before a test
        // builds a view from them.
        m_services.search = m_search.manager();
        m_panelServices.search = m_search.manager();
        QVERIFY(QDir().mkpath(m_pictures.path()));
        FixedClock writerClock;
        // A separate store object on the folder that m_recentStore also uses. The rows reach the
        // view through the file, and this writer is gone before the first window opens.
        PvRecentlyFilesList writer(nullptr, m_data.path(), writerClock);
        writer.loadFiles();
        const QDate days[3] = { kRecentToday.addDays(-15), kRecentToday.addDays(-3), kRecentToday };
        const int counts[3] = { 4, 2, 3 };
        int n = 1;
        for (int g = 0; g < 3; ++g) {
            // The clock is changed under the living writer, so addFile dates each picture by the
            // day set at that moment.
            writerClock.day = days[g];
            for (int i = 0; i < counts[g]; ++i, ++n) {
                const QString path = m_pictures.filePath(QStringLiteral("pic%1.jpg").arg(n));
                QVERIFY(viewroad::writeColourPicture(path, QSize(60, 40), colourOf(n), "JPEG", 95));
                writer.addFile(path);
            }
        }
    }

    void recentUsedShowsTheTimeGroups()
    {
        QWidget window;
        PvMultiPhotoView *view = viewroad::showView(window, m_services, QSize(1200, 800));
        QVERIFY(view);
        PvMiddleWidget *middle = view->middleWidget();
        PvToolBarWidget *toolbar = middle->toolbar();
        QVERIFY(toolbar && middle->recentArea());
        // With recent pictures the time filter stays on "recent used".
        QCOMPARE(toolbar->filterIndex(PvToolBarWidget::TimeFilter), 1);

        middle->onClicked(QString(), QStringLiteral("ALL"), 0);
        QCOMPARE(middle->innerIndex(), int(PvMiddleWidget::RecentPage));
        choose(toolbar->filterBox(PvToolBarWidget::TimeFilter), 0);
        QVERIFY(middle->innerIndex() != int(PvMiddleWidget::RecentPage));
        QTRY_VERIFY_WITH_TIMEOUT(middle->grid()->isListingFinished(), kWaitMs);
        choose(toolbar->filterBox(PvToolBarWidget::TimeFilter), 1);
        QCOMPARE(middle->innerIndex(), int(PvMiddleWidget::RecentPage));

        PvRecentArea *page = middle->recentArea();
        QVERIFY(page->isVisible());
        QCOMPARE(view->pictureCount(), 9);
        // The page puts the newest group first, so the sizes are those of initTestCase turned
        // round: 4, 2, 3 there and 3, 2, 4 here.
        const int sizes[3] = { 3, 2, 4 };
        for (int g = 0; g < 3; ++g) {
            PvRecentBaseArea *group = page->group(g);
            QVERIFY(group);
            QCOMPARE(group->cells().size(), sizes[g]);
            // Thumbnails arrive some time after the cells, so the grab below has to wait until
            // each group has its pictures.
            QTRY_VERIFY_WITH_TIMEOUT(allVisibleLoaded(group), kWaitMs);
        }
        const QImage shot = window.grab().toImage();
        int checked = 0;
        for (int g = 0; g < 3; ++g) {
            for (PvFilesListWidget *cell : page->group(g)->cells()) {
                if (cell->visibleRegion().isEmpty())
                    continue;
                const QColor seen = shot.pixelColor(cell->mapTo(&window, cell->rect().center()));
                const QColor wanted = colourOf(pictureNumber(cell->path()));
                QVERIFY2(viewroad::nearColour(seen, wanted, 20),
                         qPrintable(cell->path() + ": " + seen.name()));
                ++checked;
            }
        }
        // Hidden cells were skipped, so without this count the loop could pass having compared
        // nothing.
        QCOMPARE(checked, 9);

        // The last cell of today and the last of the week: the range between them crosses the
        // group border and takes in three pictures, in page order.
        PvFilesListWidget *today = page->group(0)->cells().at(2);
        PvFilesListWidget *week = page->group(1)->cells().at(1);
        click(today);
        click(week, Qt::ShiftModifier);
        const QStringList range { today->path(), page->group(1)->cells().at(0)->path(),
                                  week->path() };
        QCOMPARE(page->selectedFiles(), range);
        QCOMPARE(view->selectedFiles(), range);
        QCOMPARE(toolbar->selectAllBox()->checkState(), Qt::PartiallyChecked);

        // The toolbar's box and size buttons act on the recent page as on the grid.
        PvCheckBox *box = toolbar->selectAllBox();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QCOMPARE(page->selectedFiles().size(), 9);
        QCOMPARE(box->checkState(), Qt::Checked);
        QTest::mouseClick(toolbar->thumbnailButton(PvToolBarWidget::MiddleMode), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page->group(1)->cells().at(0)->width(), 128, kWaitMs);
        QVERIFY(page->group(1)->y() > page->group(0)->y());
        // The size is set outside any window and would carry over, so the starting value is
        // restored for the tests that follow.
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    // Back from all the pictures of the home folder, the function panel counts the recent page,
    // not the grid it leaves.
    void recentUsedCountsTheRecentPageInThePanel()
    {
        const QDir home = QDir::home();
        QVERIFY(home.mkpath(QStringLiteral("album")));
        // The guard also runs when a QVERIFY returns early, and before home is destroyed, since
        // locals go in reverse order.
        const auto removeAlbum = qScopeGuard(
            [&home] { QDir(home.filePath(QStringLiteral("album"))).removeRecursively(); });
        for (int i = 0; i < 4; ++i) {
            QVERIFY(viewroad::writeColourPicture(
                home.filePath(QStringLiteral("album/home%1.jpg").arg(i)), QSize(60, 40),
                colourOf(i)));
        }
        QWidget window;
        PvMultiPhotoView *view = viewroad::showView(window, m_panelServices, QSize(1200, 800));
        QVERIFY(view && view->funcGuideArea());
        PvMiddleWidget *middle = view->middleWidget();
        PvToolBarWidget *toolbar = middle->toolbar();
        middle->onClicked(QString(), QStringLiteral("ALL"), 0);
        choose(toolbar->filterBox(PvToolBarWidget::TimeFilter), 0);
        QTRY_VERIFY_WITH_TIMEOUT(middle->grid()->isListingFinished(), kWaitMs);
        QVERIFY(middle->grid()->entryCount() >= 4);
        // The grid must not hold nine entries, or the total checked at the end could not tell the
        // recent page's nine from a count left over from the grid.
        QVERIFY(middle->grid()->entryCount() != 9);

        choose(toolbar->filterBox(PvToolBarWidget::TimeFilter), 1);
        QCOMPARE(middle->innerIndex(), int(PvMiddleWidget::RecentPage));
        PvFuncGuideArea *panel = view->funcGuideArea();
        QCOMPARE(panel->mode(), int(PvFuncGuideArea::CountOnly));
        QLabel *total = viewroad::spyNamedChild<QLabel>(panel, "PvFuncGuideArea_FolderNameLabel");
        QVERIFY(total);
        QCOMPARE(total->text(), QStringLiteral("total is 9"));
    }

    // Cells are named by group and place: "t1" is today's second, "w0" the week's first. The
    // band runs from the empty space right of the week's last cell up to today's second cell's
    // centre, so it reaches t1, t2 and w1 but not t0 or w0, which lie left of its edge.
    void bandSelectsAcrossGroups_data()
    {
        // Names must stand in alphabetical order, because selectedNames sorts its result and the
        // lists are compared entry by entry. In the Ctrl row the band meets t1, t2 and w1: t1 and
        // w1 turn on, t2 turns off, and m0, out of reach, stays.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("reaches two groups")
            << QStringList() << false << QStringList { "t1", "t2", "w1" };
        QTest::newRow("drops the month's")
            << QStringList { "m0" } << false << QStringList { "t1", "t2", "w1" };
        QTest::newRow("ctrl flips what it reaches")
            << QStringList { "m0", "t2" } << true << QStringList { "m0", "t1", "w1" };
    }

    void bandSelectsAcrossGroups()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, ctrl);
        QFETCH(QStringList, after);
        QWidget window;
        PvMultiPhotoView *view = showRecentPage(window);
        QVERIFY(view);
        PvMiddleWidget *middle = view->middleWidget();
        QCOMPARE(middle->innerIndex(), int(PvMiddleWidget::RecentPage));
        PvRecentArea *page = middle->recentArea();
        for (const QString &name : before)
            click(cellNamed(page, name), Qt::ControlModifier);
        QCOMPARE(selectedNames(page), before);

        PvFilesListWidget *lastOfWeek = cellNamed(page, "w1");
        const QRect week = cellRect(middle, lastOfWeek);
        // 30 pixels beyond w1 there is no cell, as the week has only two. The drag goes up and to
        // the left, so the middle of t1 sets the band's left and top edges.
        const QPoint from(week.right() + 30, week.center().y());
        const QPoint to = cellRect(middle, cellNamed(page, "t1")).center();
        const QRect band = dragBand(middle, from, to, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        // from lies below and right of to, so the rectangle has to be normalized before it can
        // equal the band's.
        QCOMPARE(band, QRect(from, to).normalized());
        QCOMPARE(selectedNames(page), after);
        QCOMPARE(view->selectedFiles().size(), after.size());
        QVERIFY(!middle->rubberBand()->isVisible());
        QVERIFY(!view->isRubberBandActive());
    }

    // A band 3 x 3 whose corner lies on w1 would select it if it counted; one 6 wide from the
    // same spot does.
    void tinyBandSelectsNothing()
    {
        QWidget window;
        PvMultiPhotoView *view = showRecentPage(window);
        QVERIFY(view);
        PvMiddleWidget *middle = view->middleWidget();
        PvRecentArea *page = middle->recentArea();
        const QRect week = cellRect(middle, cellNamed(page, "w1"));
        // The press is two pixels outside w1. If w1 ends at x 200, the drag starts at 202; three
        // back reaches 199 and six back 196, so both bands overlap the cell and only their size
        // differs.
        const QPoint from(week.right() + 2, week.center().y());
        // isValid shows that a band was really drawn; a press that missed would leave the
        // selection empty too.
        QVERIFY(dragBand(middle, from, from - QPoint(3, 3), Qt::NoModifier).isValid());
        QVERIFY(page->selectedFiles().isEmpty());
        QVERIFY(dragBand(middle, from, from - QPoint(6, 3), Qt::NoModifier).isValid());
        QCOMPARE(selectedNames(page), QStringList { "w1" });
    }

    // A picture renamed elsewhere keeps its place on the page shown: the recent page, then the
    // grid of its folder.
    void renamesFollowThroughThePane()
    {
        // Renames files on disk and in the shared store, so it has to stay last: QtTest runs the
        // slots in declaration order, and a colour check after it would expect the colour of
        // number 90.
        QWidget window;
        PvMultiPhotoView *view = showRecentPage(window);
        QVERIFY(view);
        PvMiddleWidget *middle = view->middleWidget();
        QCOMPARE(middle->innerIndex(), int(PvMiddleWidget::RecentPage));
        PvRecentArea *page = middle->recentArea();
        PvFilesListWidget *cell = page->group(0)->cells().at(0);
        click(cell);
        const QString before = cell->path();
        const QString after = m_pictures.filePath(QStringLiteral("pic90.jpg"));
        QVERIFY(QFile::rename(before, after));
        middle->onImageInfoChanged(renamed(before, after), ImageRenamed);
        // The cell pointer dates from before the rename, so the page has to update that widget and
        // keep it selected, not build a new one.
        QCOMPARE(cell->path(), after);
        QCOMPARE(page->selectedFiles(), QStringList { after });
        QVERIFY(m_recentStore->todayFiles().contains(after));
        QVERIFY(!m_recentStore->todayFiles().contains(before));

        middle->onClicked(m_pictures.path(), QStringLiteral("pictures"), 101);
        PvMultiPhotoArea *grid = middle->grid();
        QTRY_VERIFY_WITH_TIMEOUT(grid->isListingFinished() && !grid->cells().isEmpty(), kWaitMs);
        PvFilesListWidget *first = grid->cells().at(0);
        click(first);
        const QString old = first->path();
        const QString renamedPath = m_pictures.filePath(QStringLiteral("pic91.jpg"));
        QVERIFY(QFile::rename(old, renamedPath));
        middle->onImageInfoChanged(renamed(old, renamedPath), ImageRenamed);
        QCOMPARE(first->path(), renamedPath);
        QCOMPARE(grid->selectedFiles(), QStringList { renamedPath });
    }

private:
    // The view in window with the recent page of the whole computer shown.
    PvMultiPhotoView *showRecentPage(QWidget &window)
    {
        // Null when the view could not be shown, which each caller checks. QVERIFY cannot stand
        // here, as it leaves with a bare return and this method returns a value.
        PvMultiPhotoView *view = viewroad::showView(window, m_services, QSize(1200, 800));
        if (view)
            view->middleWidget()->onClicked(QString(), QStringLiteral("ALL"), 0);
        return view;
    }

    // The cell of a name made of the group's initial and the cell's place in it.
    static PvFilesListWidget *cellNamed(PvRecentArea *page, const QString &name)
    {
        // The place of the initial in "twm" is the group number: "w1" gives group 1, cell 1.
        // Another letter gives -1, so names must fit the groups.
        const int group = QStringLiteral("twm").indexOf(name.at(0));
        return page->group(group)->cells().at(name.mid(1).toInt());
    }

    static QRect cellRect(PvMiddleWidget *middle, PvFilesListWidget *cell)
    {
        return QRect(cell->mapTo(middle, QPoint(0, 0)), cell->size());
    }

    static QStringList selectedNames(PvRecentArea *page)
    {
        QStringList names;
        for (int g = 0; g < 3; ++g) {
            const QList<PvFilesListWidget *> &cells = page->group(g)->cells();
            for (int i = 0; i < cells.size(); ++i) {
                if (page->selectedFiles().contains(cells.at(i)->path()))
                    names << QStringLiteral("twm").at(g) + QString::number(i);
            }
        }
        // Collected in page order but sorted as text, so the month comes first: t1, w1, m0 becomes
        // m0, t1, w1.
        names.sort();
        return names;
    }

    // The picture as the rename command leaves it: at its new name, knowing the old one.
    QSharedPointer<ImageWrapper> renamed(const QString &before, const QString &after)
    {
        QSharedPointer<ImageWrapper> picture = createImageWrapper(m_imageServices, after, true, 0);
        if (picture) {
            // The order matters: the first call puts the old name in, and the second replaces it,
            // which leaves the old one as the name before.
            picture->setFileName(QFileInfo(before).fileName());
            picture->setFileName(QFileInfo(after).fileName());
        }
        return picture;
    }

    // Members are built in this order and destroyed in reverse, and later ones are made from
    // earlier ones: the store from m_data and m_clock, m_recent from the store, the bundles from
    // both. The folders come first so that they outlive the store.
    QTemporaryDir m_data;
    QTemporaryDir m_pictures;
    FixedClock m_clock;
    ImageFormats m_formats;
    platform::LinkedPhotoKitLibrary m_photoKit;
    const ImageServices m_imageServices { m_formats, m_photoKit };
    QuietCloudAlbumService m_cloud;
    viewroad::NobodyLoggedIn m_login;
    platform::FreedesktopThumbnailCache m_store;
    viewroad::QuietController m_controller;
    platform::FakeSettingsStore m_settingsStore;
    PSettings m_settings { m_settingsStore };
    ToolbarPeers m_toolbar { m_settings };
    std::unique_ptr<PvRecentlyFilesList> m_recentStore
        = std::make_unique<PvRecentlyFilesList>(nullptr, m_data.path(), m_clock);
    FakeClassifier m_classifier;
    FakeUploadCheck m_uploads;
    WalkingSearch m_search;
    // Made from the object behind the pointer, so m_recentStore must not be reset or replaced
    // while the fixture lives.
    RecentPageServices m_recent { *m_recentStore, m_classifier, m_uploads };
    // The rubber band paints with the skin.
    PhotoOptionRoot m_skinTable;
    PhotoSkinResourceLoader m_skinPictures { QString(), 1.99 };
    BrowserServices m_services { m_formats,           m_cloud,   m_login,      m_store,
                                 m_controller,        nullptr,   nullptr,      nullptr,
                                 &m_toolbar.services, &m_recent, &m_skinTable, &m_skinPictures };
    // The same view with its function panel.
    FakeLocalFiles m_files;
    BrowserServices m_panelServices {
        m_formats,           m_cloud,   m_login,      m_store,
        m_controller,        nullptr,   &m_files,     &m_settings,
        &m_toolbar.services, &m_recent, &m_skinTable, &m_skinPictures
    };
};

QTEST_MAIN(TestRecentRoad)
#include "tst_recentroad.moc"
