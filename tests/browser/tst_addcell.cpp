// The remembered folder of local picks is shared by the whole program: the cases that read it
// run in this executable of their own, the first pick first.
#include "actions/filter/PvFilterTitleBar.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/cloudpicker/PvAddCloudPhotosWidget.h"
#include "browser/grid/AddPictureHost.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/grid/PvSelectFileWidget.h"
#include "browser/sourcepane/PvListRightMenu.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "support/AddPictureFakes.h"
#include "tests/actions/support/FilterFakes.h"
#include "tests/skin/StyleCanvas.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace {

constexpr int kWaitMs = 10000;
constexpr qint64 kAlbum = 5;
// Object names of the menu's two actions; choose() finds an entry by them, so a renamed action
// fails the lookup instead of clicking the wrong row.
constexpr char kLocalEntry[] = "PvListRightMenu_action_selectLocalPic";
constexpr char kCloudEntry[] = "PvListRightMenu_action_selectCloudPic";
// Inside the rounded tile, clear of its border and of the centred icon.
const QPoint kFillProbe(20, 44);

// The view's side of the add cell: the album "Holiday", real add-cloud-pictures dialogs over
// the window, the scripted file dialog and a record of the usage events.
class FakeAddPictureHost : public AddPictureHost
{
public:
    FakeAddPictureHost(const GridServices &services, QWidget &window)
        : m_services(services)
        , m_window(window)
    {
    }

    QString selectedAlbumName() const override { return QStringLiteral("Holiday"); }
    // Makes a new dialog on every call and counts it; that the cell keeps and reuses one dialog
    // shows as dialogsMade staying at 1.
    PvAddCloudPhotosWidget *createAddCloudDialog() override
    {
        ++dialogsMade;
        return new PvAddCloudPhotosWidget(skin, m_services, panelEvents, &m_window);
    }
    QStringList pickLocalPictures(const QString &caption, const QString &folder,
                                  const QString &filter) override
    {
        return picker.openFileNames(&m_window, caption, folder, filter);
    }
    void reportCloudAlbumEvent(const QString &type, const QString &action) override
    {
        events.append({ type, action });
    }

    ScriptedPicturePicker picker;
    FixedPanelSkin skin;
    RecordingPanelEvents panelEvents;
    QList<QStringList> events;
    int dialogsMade = 0;

private:
    const GridServices m_services;
    QWidget &m_window;
};

// One add cell in a shown window with all it depends on. The member order matters: services binds
// to the fakes above it and addHost to services and window, and members are built in the order of
// declaration. The cell is a child of window, which deletes it.
struct AddCellWorld
{
    AddCellWorld()
    {
        gridHost.cloud = &cloud;
        login.user = QStringLiteral("u1");
        window.resize(1000, 700);
        cell = new PvSelectFileWidget(addHost, cloud, formats, &window);
        cell->move(20, 20);
        cell->setAlbumId(kAlbum);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void click() { QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40)); }
    // Opens the cell's menu and clicks the entry of that name.
    void choose(const char *entry)
    {
        click();
        // The click has already returned here with the menu up, so the cell must pop the menu up
        // without waiting for a choice; a blocking menu would hang the case.
        PvListRightMenu *menu = cell->menu();
        QVERIFY(menu && menu->isVisible());
        auto *action = menu->findChild<QAction *>(QString::fromLatin1(entry));
        QVERIFY(action);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(action).center());
    }
    // Renders the cell and reads one pixel, so the cases compare the colour really painted, not a
    // state flag.
    QColor fill() const { return cell->grab().toImage().pixelColor(kFillProbe); }

    ImageFormats formats;
    AlbumAddCloud cloud;
    FakeLogin login;
    FakeGridHost gridHost;
    RecordingThumbnails thumbnails;
    GridServices services { formats, cloud, login, gridHost, gridHost, thumbnails };
    QWidget window;
    FakeAddPictureHost addHost { services, window };
    PvSelectFileWidget *cell = nullptr;
};

} // namespace

class TestAddCell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The cell size is shared through MultiHelper and set before a cell exists; the click at
        // (40, 40) and kFillProbe fall inside a tile of 88.
        MultiHelper::setCachedThumbnailCellSize(88);
        m_canvas = std::make_unique<StyleCanvas>();
        PhotoStyleHost::setCurrent(m_canvas.get());
        // QApplication takes ownership of the style, hence release(); leaving it in m_canvas too
        // would delete it twice.
        QApplication::setStyle(m_canvas->style.release());
        // Three colours that cannot be mistaken for one another: green at rest, red under the
        // pointer, blue while the menu is open.
        auto *tile = m_canvas->root.selectFilesWidget();
        tile->setBg(QColor(10, 200, 10));
        tile->setBghover(QColor(200, 10, 10));
        tile->setBgclicked(QColor(10, 10, 200));
    }

    void cleanupTestCase()
    {
        // Order matters: setting Fusion deletes the canvas's style while the canvas still exists,
        // then the host lets go of the canvas, and after that it is destroyed.
        QApplication::setStyle(QStringLiteral("Fusion"));
        PhotoStyleHost::setCurrent(nullptr);
        m_canvas.reset();
    }

    // Has to stay the first case: Qt Test runs the slots in order of declaration, and the first
    // check expects the desktop, which holds until a pick has changed the shared folder.
    void localPicksRememberTheFolder()
    {
        AddCellWorld world;
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QCOMPARE(PvSelectFileWidget::lastLocalFolder(), desktop);
        // Three scripted answers, one per opening of the file dialog: two files in one folder, an
        // empty list as from a cancelled dialog, then a file elsewhere.
        world.addHost.picker.answers
            = { { "/pics/trip/b.jpg", "/pics/trip/a.jpg" }, {}, { "/pics/home/c.png" } };

        world.choose(kLocalEntry);
        QCOMPARE(world.addHost.picker.folders, QStringList { desktop });
        QCOMPARE(world.addHost.picker.captions, QStringList { "Select File" });
        QCOMPARE(world.addHost.picker.filters, QStringList { world.formats.openFileFilter() });
        QCOMPARE(world.addHost.picker.parents, QList<QWidget *> { &world.window });
        QCOMPARE(world.cloud.localAdditions.size(), 1);
        QCOMPARE(world.cloud.localAdditions.at(0).first, kAlbum);
        QCOMPARE(world.cloud.localAdditions.at(0).second,
                 QStringList({ "/pics/trip/b.jpg", "/pics/trip/a.jpg" }));
        const QList<QStringList> localEvent { { "photo_list", "local" } };
        QCOMPARE(world.addHost.events, localEvent);

        // The cancelled pick starts in the folder of the first one, /pics/trip, but adds nothing,
        // reports nothing and leaves the remembered folder alone.
        world.choose(kLocalEntry);
        QCOMPARE(world.addHost.picker.folders.last(), QStringLiteral("/pics/trip"));
        QCOMPARE(world.cloud.localAdditions.size(), 1);
        QCOMPARE(world.addHost.events.size(), 1);
        QCOMPARE(PvSelectFileWidget::lastLocalFolder(), QStringLiteral("/pics/trip"));

        // Opens in /pics/trip once more, since the folder moves to /pics/home after the file has
        // been chosen.
        world.choose(kLocalEntry);
        QCOMPARE(world.addHost.picker.folders.last(), QStringLiteral("/pics/trip"));
        QCOMPARE(world.cloud.localAdditions.last().second, QStringList { "/pics/home/c.png" });
        QCOMPARE(PvSelectFileWidget::lastLocalFolder(), QStringLiteral("/pics/home"));
    }

    // A click on the cell with its menu up must neither close nor reopen it; after the menu is
    // hidden the next click shows the same menu object again.
    void clickWhileMenuIsOpenPopsNothingUp()
    {
        AddCellWorld world;
        world.click();
        PvListRightMenu *menu = world.cell->menu();
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->actions().size(), 2);
        // Attached after the first opening, so the count starts at 0 and covers later openings
        // alone.
        QSignalSpy shown(menu, &QMenu::aboutToShow);
        world.click();
        QCOMPARE(shown.count(), 0);
        QVERIFY(menu->isVisible());
        QVERIFY(world.cell->isMenuOpen());
        menu->hide();
        QVERIFY(!world.cell->isMenuOpen());
        world.click();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(world.cell->menu(), menu);
    }

    void fillFollowsHoverAndMenu()
    {
        AddCellWorld world;
        QCOMPARE(world.fill(), QColor(10, 200, 10));
        // Enter and Leave are sent by hand, which keeps the result independent of where the real
        // pointer is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(world.cell, &enter);
        QCOMPARE(world.fill(), QColor(200, 10, 10));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(world.cell, &leave);
        QCOMPARE(world.fill(), QColor(10, 200, 10));
        world.click();
        // The menu is still open after the click, and that holds the clicked colour until the menu
        // hides.
        QCOMPARE(world.fill(), QColor(10, 10, 200));
        world.cell->menu()->hide();
        QCOMPARE(world.fill(), QColor(10, 200, 10));
    }

    // The second choice must reuse the hidden dialog and move it to the cell's present album: the
    // id goes from 5 to 7 while dialogsMade stays 1.
    void cloudPicturesOpenOneDialog()
    {
        AddCellWorld world;
        world.choose(kCloudEntry);
        auto *dialog = static_cast<PvAddCloudPhotosWidget *>(world.cell->addCloudDialog());
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->albumId(), kAlbum);
        QCOMPARE(dialog->titleBar()->titleLabel()->text(),
                 QStringLiteral("add pictures to Holiday"));
        dialog->hide();
        world.cell->setAlbumId(7);
        world.choose(kCloudEntry);
        QCOMPARE(static_cast<PvAddCloudPhotosWidget *>(world.cell->addCloudDialog()), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->albumId(), qint64(7));
        QCOMPARE(world.addHost.dialogsMade, 1);
    }

    // Slot 0 of an album, hidden for any other source; the album id read without rounding.
    void gridShowsTheCellFirstInAnAlbum()
    {
        AddCellWorld world;
        world.gridHost.kind = 5;
        // Declared after world, so the grid is destroyed before the services and host it refers
        // to.
        PvMultiPhotoArea grid(world.services, nullptr, false);
        grid.setFixedSize(410, 250);
        grid.setAddPictureHost(&world.addHost);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // 2^53 + 1, the first whole number a double cannot hold: a detour through double would
        // give 9007199254740992 and fail the check below.
        const qint64 album = 9007199254740993;
        grid.showCloudPhotos(album);
        PvSelectFileWidget *cell = grid.addCell();
        QVERIFY(cell && cell->isVisible());
        QCOMPARE(cell->pos(), QPoint(0, 0));
        QCOMPARE(cell->albumId(), album);

        QVERIFY(QTest::qWaitFor([&] { return !world.cloud.pages().isEmpty(); }, kWaitMs));
        auto page = std::make_shared<Album_Photos_Result>();
        page->total = 2;
        for (qint64 id : { 11, 12 }) {
            Album_Photos_Item_Result item;
            item.fileid = id;
            item.fname = QStringLiteral("p%1.jpg").arg(id);
            page->items.push_back(item);
        }
        world.cloud.answer([page, album](RecordingCloud *c) {
            emit c->albumPhotos(replyFor("u1"), album, 0, page);
        });
        QVERIFY(QTest::qWaitFor([&] { return grid.cells().size() == 2; }, kWaitMs));
        // The add cell takes slot 0, so the first picture has index 1 and stands to its right in
        // the same row.
        QCOMPARE(grid.cells().at(0)->index(), 1);
        QCOMPARE(grid.cells().at(0)->pos().y(), 0);
        QVERIFY(grid.cells().at(0)->pos().x() >= cell->width());

        // The grid resizes the add cell too when the thumbnail size changes. The size is shared by
        // the whole program, so it is put back to 88 afterwards.
        MultiHelper::setCachedThumbnailCellSize(128);
        emit grid.sigUpdateWidget(false);
        QCOMPARE(cell->size(), QSize(128, 128));
        MultiHelper::setCachedThumbnailCellSize(88);
        emit grid.sigUpdateWidget(false);

        // An empty album shows the add cell alone, not the empty page.
        QSignalSpy loading(&grid, &PvMultiPhotoArea::loadingVisible);
        QSignalSpy noImage(&grid, &PvMultiPhotoArea::sigNoImage);
        grid.showCloudPhotos(6);
        QVERIFY(cell->isVisible());
        QCOMPARE(cell->albumId(), qint64(6));
        world.cloud.answer([](RecordingCloud *c) {
            emit c->albumPhotos(replyFor("u1"), 6, 0, std::make_shared<Album_Photos_Result>());
        });
        QVERIFY(QTest::qWaitFor([&] { return grid.isListingFinished(); }, kWaitMs));
        QCOMPARE(loading.last(), QList<QVariant> { false });
        // Updates the cells once more after the listing has ended, so that a late sigNoImage would
        // still be counted.
        grid.updateVisibleCells(0);
        QCOMPARE(noImage.count(), 0);
        QVERIFY(grid.cells().isEmpty());
        QVERIFY(cell->isVisible());

        // A folder that does not exist will do, as the change of source away from the album is
        // what matters; isHidden() reads the cell's own state, whatever its parents'.
        world.gridHost.kind = 101;
        grid.loadLocalFolder(QStringLiteral("/nonexistent"), 101, false);
        QVERIFY(cell->isHidden());
    }

private:
    std::unique_ptr<StyleCanvas> m_canvas;
};

QTEST_MAIN(TestAddCell)
#include "tst_addcell.moc"
