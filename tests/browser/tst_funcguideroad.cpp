/*
 * Checks that selecting pictures in the grid of the real browsing view fills the function panel.
 * Sizes can reach the panel by two paths, and the fakes let a test choose: the thumbnail store
 * reports them only while knowsSizes is set, and the background reader stops at a semaphore until
 * the test releases a permit. Each test builds its own window, but the fakes are members shared by
 * the tests, so read counts carry over and a changed flag must be put back. The helpers and the
 * size source are installed once, before the first test.
 */
#include "actions/panel/PhotoSizeGetMgr.h"
#include "actions/panel/PictureSizeSource.h"
#include "actions/panel/PvFuncGuideArea.h"
#include "actions/panel/PvPictureInfoLabel.h"
#include "actions/panel/PvPictureInfoWidget.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/overlays/PvLumigridTip.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/services/HelperServices.h"
#include "foundation/settings/GridMetrics.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "image/tips/ImageTip.h"
#include "platform/suite/DpiScale.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/widgets/UnderLinePushButton.h"
#include "tests/actions/support/FuncGuideFakes.h"
#include "tests/browser/support/ViewRoad.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/image/support/PictureFixtures.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

namespace {

constexpr int kWaitMs = 20000;

// Reads sizes by Qt's reader, each only once the test lets it, so the wait for it shows.
class GatedSizeSource : public PictureSizeSource
{
public:
    // Starts with no permits, so each read blocks until a test releases one for it.
    QSemaphore gate;
    // Atomic because the background reader raises it while the test polls it.
    std::atomic<int> readsStarted { 0 };
    bool isFileLocallyAvailable(const QString &path) const override
    {
        return QFileInfo(path).isFile();
    }
    QSize decodedSize(const QString &path) override
    {
        // Counted before the gate, so a test can see that a read is under way while its size is
        // still held back.
        ++readsStarted;
        gate.acquire();
        return QImageReader(path).size();
    }
};

// The desktop's thumbnail store, except that unless told otherwise it never knows a picture's
// size: sizes then come only from the background reader.
class SizeBlindThumbnails : public platform::ThumbnailCache
{
public:
    std::atomic<bool> knowsSizes { false };
    QImage thumbnail(const QString &path, int edge, QSize *pictureSize) override
    {
        const QImage image = m_store.thumbnail(path, edge, pictureSize);
        // The store may have filled in the size by now, so it is overwritten afterwards; the image
        // is passed on unchanged. The pointer is written without a check, so callers must give
        // one.
        if (!knowsSizes)
            *pictureSize = QSize(0, 0);
        return image;
    }
    QSize pictureSize(const QString &path) override
    {
        return knowsSizes ? m_store.pictureSize(path) : QSize(0, 0);
    }

private:
    platform::FreedesktopThumbnailCache m_store;
};

} // namespace

// The function panel in the real browsing view over a folder: selecting pictures in the grid
// fills it.
class TestFuncGuideRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        PhotoSizeGetMgr::setDefaultSource(&m_sizes);
        // The panel asks for sizes of the picture kinds the program opens.
        m_shell.hasRegistry = true;
        m_shell.filters = QStringList { QStringLiteral("*.png") };
        HelperServices helpers;
        helpers.shell = &m_shell;
        HelperServices::install(helpers);
        // Widths 200, 201 and 202 and hues 0, 100 and 200 tell the three pictures apart in size
        // text and in colour.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(viewroad::writeColourPicture(
                m_folder.filePath(QStringLiteral("pic%1.png").arg(i)), QSize(200 + i, 150),
                QColor::fromHsv(i * 100, 200, 200), "PNG"));
        }
    }

    // The installed helpers point at m_shell, so an empty set replaces them before this object and
    // its shell are destroyed.
    void cleanupTestCase() { HelperServices::install(HelperServices()); }

    void selectingPicturesFillsThePanel()
    {
        QWidget window;
        PvMultiPhotoView *view = showFolder(window);
        QVERIFY(view);
        PvFuncGuideArea *panel = view->funcGuideArea();
        PvMultiPhotoArea *grid = view->middleWidget()->grid();

        PvFilesListWidget *first = grid->cells().at(0);
        // The panel is compared straight after the click, without a wait, so its mode has to
        // change within the click's own handling.
        QTest::mouseClick(first, Qt::LeftButton, Qt::ControlModifier, first->rect().center());
        QCOMPARE(panel->mode(), int(PvFuncGuideArea::SingleLocal));
        PvPictureInfoWidget *facts = panel->pictureInfo();
        QVERIFY(facts);
        QCOMPARE(facts->nameLabel()->text(), QStringLiteral("pic0.png"));
        // The reader is held at the gate, so the dash is shown until the permit below lets one
        // read through.
        QCOMPARE(facts->sizeRow()->valueButton()->text(), QStringLiteral("-"));
        m_sizes.gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(facts->sizeRow()->valueButton()->text(),
                                  QStringLiteral("200*150px"), kWaitMs);

        PvFilesListWidget *second = grid->cells().at(1);
        QTest::mouseClick(second, Qt::LeftButton, Qt::ControlModifier, second->rect().center());
        QCOMPARE(panel->mode(), int(PvFuncGuideArea::MultiWithLocal));
        QLabel *count = viewroad::spyNamedChild<QLabel>(panel, "PvFuncGuideArea_SelectedNumLabel");
        QVERIFY(count);
        QCOMPARE(count->text(), QStringLiteral("selected 2"));
        QCOMPARE(int(panel->thumbnails().size()), 2);
        // The top card of the pile is the picture selected last.
        const QImage shot = window.grab().toImage();
        // The sampled point is 101, 95 in the panel, moved into window coordinates to match the
        // shot.
        const QColor seen = shot.pixelColor(panel->mapTo(&window, QPoint(10 + 91, 4 + 91)));
        // Hue 100 belongs to pic1, written with i = 1, which was clicked second.
        const QColor expected = QColor::fromHsv(100, 200, 200);
        QVERIFY2(viewroad::nearColour(seen, expected, 16), qPrintable(seen.name()));
    }

    // A size read while another picture is shown is not lost: the grid keeps it, so coming back
    // to that picture shows it at once.
    void sizesReadInTheBackgroundStayWithTheGrid()
    {
        QWidget window;
        PvMultiPhotoView *view = showFolder(window);
        QVERIFY(view);
        PvFuncGuideArea *panel = view->funcGuideArea();
        PvMultiPhotoArea *grid = view->middleWidget()->grid();
        PvFilesListWidget *first = grid->cells().at(0);
        PvFilesListWidget *second = grid->cells().at(1);
        // The count may already stand above zero from an earlier test, so only the rise from here
        // is compared.
        const int readsBefore = m_sizes.readsStarted.load();

        QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, first->rect().center());
        QCOMPARE(panel->pictureInfo()->sizeRow()->valueButton()->text(), QStringLiteral("-"));
        // Only the newest waiting request is kept: the first read has to be under way.
        QTRY_COMPARE_WITH_TIMEOUT(m_sizes.readsStarted.load(), readsBefore + 1, kWaitMs);
        QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, second->rect().center());
        QCOMPARE(grid->selectedFiles(), QStringList { second->path() });
        QCOMPARE(panel->pictureInfo()->nameLabel()->text(), QStringLiteral("pic1.png"));
        QCOMPARE(panel->pictureInfo()->sizeRow()->valueButton()->text(), QStringLiteral("-"));
        // One permit for the read of pic0 that is held at the gate and one for pic1 waiting behind
        // it.
        m_sizes.gate.release(2);
        QTRY_COMPARE_WITH_TIMEOUT(panel->pictureInfo()->sizeRow()->valueButton()->text(),
                                  QStringLiteral("201*150px"), kWaitMs);
        // The panel is on pic1 by now, yet the finished read of pic0 still reaches its own cell.
        QTRY_COMPARE_WITH_TIMEOUT(first->info().width, 200, kWaitMs);
        QCOMPARE(first->info().height, 150);
        // The third picture was not selected, and its width is still 0: a finished read must not
        // spill onto other cells.
        QCOMPARE(grid->cells().at(2)->info().width, 0);

        // Compared without a wait: the size must come from what the grid kept, not from a new
        // read.
        QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, first->rect().center());
        QCOMPARE(panel->pictureInfo()->nameLabel()->text(), QStringLiteral("pic0.png"));
        QCOMPARE(panel->pictureInfo()->sizeRow()->valueButton()->text(),
                 QStringLiteral("200*150px"));
    }

    // The size the desktop store knows for a picture turned by its EXIF orientation is shown
    // with the sides the picture is drawn with.
    void turnedPictureShowsItsShownSides()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("turned.jpg"));
        QVERIFY(viewroad::writeColourPicture(path, QSize(60, 40), Qt::red, "JPEG"));
        // Orientation 6 means a quarter turn, so the stored 60 by 40 is drawn 40 wide and 60 high.
        QVERIFY(writeExif(path, { { "Exif.Image.Orientation", "6" } }));
        m_store.knowsSizes = true;
        QWidget window;
        PvMultiPhotoView *view = viewroad::showView(window, m_services, QSize(1000, 700));
        QVERIFY(view);
        view->showPath(path, false);
        PvMultiPhotoArea *grid = view->middleWidget()->grid();
        const bool loaded = viewroad::waitForLoadedCells(grid, 1, kWaitMs);
        // Put back before the result is verified, because a failing QVERIFY returns at once and
        // would leave the flag set for later tests.
        m_store.knowsSizes = false;
        QVERIFY(loaded);
        PvFilesListWidget *cell = grid->cells().at(0);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        QCOMPARE(view->funcGuideArea()->pictureInfo()->sizeRow()->valueButton()->text(),
                 QStringLiteral("40*60px"));
    }

    // "edit" on one picture with no picture editor to start (this test sets no install root)
    // says so in the view's tip bubble instead of doing nothing.
    void editWithoutAnEditorSaysSo()
    {
        PhotoOptionRoot skinTable;
        PhotoSkinResourceLoader pictures { QString(), 1.99 };
        // Works on a copy, so the skin table and pictures, which live only in this function, do
        // not stay behind in the shared services.
        BrowserServices services = m_services;
        services.skinTable = &skinTable;
        services.pictures = &pictures;
        m_store.knowsSizes = true;
        QWidget window;
        PvMultiPhotoView *view = viewroad::showView(window, services, QSize(1000, 700));
        QVERIFY(view && view->funcGuideArea());
        view->showPath(m_folder.filePath("pic0.png"), false);
        const bool loaded = viewroad::waitForLoadedCells(view->middleWidget()->grid(), 3, kWaitMs);
        m_store.knowsSizes = false;
        QVERIFY(loaded);
        PvFilesListWidget *cell = view->middleWidget()->grid()->cells().at(0);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::ControlModifier, cell->rect().center());
        PvFuncGuideArea *panel = view->funcGuideArea();
        QCOMPARE(panel->mode(), int(PvFuncGuideArea::SingleLocal));
        // No bubble before the click, so the one found afterwards must come from it.
        QVERIFY(!view->tipBubble());

        QVERIFY(viewroad::clickSpyNamedButton(panel, "PvFuncGuideArea_EditBtn"));

        PvLumigridTip *bubble = view->tipBubble();
        QVERIFY(bubble && bubble->isVisible());
        QCOMPARE(bubble->hint()->text(), QStringLiteral("The picture editor could not be started"));
        QVERIFY(bubble->hint()->isShowing());
        const QImage drawn = bubble->grab(bubble->hint()->tipRect()).toImage();
        QVERIFY(!drawn.isNull());
        // A pixel that is not fully transparent at the middle shows that the tip was painted and
        // not just marked as showing.
        QVERIFY(drawn.pixelColor(drawn.rect().center()).alpha() > 0);
    }

private:
    // The browsing view in window over the test folder, once every cell has its thumbnail.
    PvMultiPhotoView *showFolder(QWidget &window)
    {
        // Gives null when the view, the panel or the loaded cells are lacking, so callers verify
        // the pointer before using it. The panel must also stand in its Folder mode, the point
        // from which the tests start selecting.
        PvMultiPhotoView *view = viewroad::showView(window, m_services, QSize(1000, 700));
        if (!view || !view->funcGuideArea() || !view->isFuncGuideAreaShown())
            return nullptr;
        // Naming a file opens the folder around it: three cells are awaited, not one.
        view->showPath(m_folder.filePath("pic0.png"), false);
        if (!viewroad::waitForLoadedCells(view->middleWidget()->grid(), 3, kWaitMs)
            || view->funcGuideArea()->mode() != int(PvFuncGuideArea::Folder))
            return nullptr;
        return view;
    }

    QTemporaryDir m_folder;
    GatedSizeSource m_sizes;
    FakeShell m_shell;
    ImageFormats m_formats;
    QuietCloudAlbumService m_cloud;
    viewroad::NobodyLoggedIn m_login;
    SizeBlindThumbnails m_store;
    viewroad::QuietController m_controller;
    FakeLocalFiles m_files;
    platform::FakeSettingsStore m_settingsStore;
    PSettings m_settings { m_settingsStore };
    // Last because it is built from the members above, which must already exist; being destroyed
    // first, it does not outlive them either.
    BrowserServices m_services { m_formats,    m_cloud, m_login,  m_store,
                                 m_controller, nullptr, &m_files, &m_settings };
};

QTEST_MAIN(TestFuncGuideRoad)
#include "tst_funcguideroad.moc"
