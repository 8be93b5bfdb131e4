/*
 * Checks the browsing view against fakes that record what it asks of its surroundings: pictures to
 * open, logins to request, the late start of the controller. Every test builds its own ViewWorld,
 * calls initView() on it and then acts through the view or its middle widget, so no widget state
 * passes from one test to the next. The picture folder is shared, and so are the scale factor, the
 * cell size and the installed HelperServices, which is why tests that change those set them back
 * at the end.
 */
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/overlays/PvNoImageLabel.h"
#include "browser/view/BrowserController.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/services/HelperServices.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "support/GridFakes.h"
#include "support/ViewRoad.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// An upper bound only: the waits return as soon as their condition holds, so a long limit costs
// time just when a test fails.
constexpr int kWaitMs = 20000;

class RecordingController : public BrowserController
{
public:
    // Takes the time inside the call itself, so the polling interval of the waiting test does not
    // add to the measured delay.
    void onDelayInit() override
    {
        ++delayInits;
        delayInitAfterMs = sinceInit.elapsed();
    }
    void openPicture(const QString &path) override { opened.append(path); }
    void refreshPicInfo(const QString &) override { }
    QString compressToolName() const override { return QStringLiteral("Pic Compress"); }
    void triggerSaveAs(bool) override { }

    int delayInits = 0;
    qint64 delayInitAfterMs = -1;
    // Has to be started right before initView() for delayInitAfterMs to mean the delay after it.
    QElapsedTimer sinceInit;
    QStringList opened;
};

// Repeats after six, which is enough to give each picture in the test folder a colour of its own.
QColor colourOf(int n)
{
    static const QColor colours[]
        = { Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan };
    return colours[n % 6];
}

// The view in a window of its own, over the desktop's thumbnail store in the test's cache.
struct ViewWorld
{
    // Leaves initView() to the test, because one test has to start its clock first. The view is a
    // child of the window, which deletes it.
    ViewWorld()
    {
        window.resize(1000, 700);
        view = new PvMultiPhotoView(services, &window);
        view->resize(window.size());
    }

    // The order of these members matters. The services are built from the fakes above them, and
    // the window, destroyed before them, takes the view down while the services still exist.
    ImageFormats formats;
    RecordingCloud cloud;
    FakeLogin login;
    platform::FreedesktopThumbnailCache store;
    RecordingController controller;
    BrowserServices services { formats, cloud, login, store, controller };
    QWidget window;
    PvMultiPhotoView *view = nullptr;
};

} // namespace

class TestView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        // Listed in natural order, where numbers count as numbers. Plain text order would put
        // img10.jpg and img100.jpg ahead of img2.jpg, and the index into this list also picks the
        // colour.
        const QStringList names = { "img1", "img2", "img3", "img10", "img20", "img100" };
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(viewroad::writeColourPicture(m_folder.filePath(names.at(i) + ".jpg"),
                                                 QSize(200, 150), colourOf(i), "JPEG", 95));
        }
        // Not a picture, so the grid is still expected to show six cells.
        QFile notes(m_folder.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
    }

    void initViewBuildsOnceAndStartsTheControllerLater()
    {
        ViewWorld world;
        world.controller.sinceInit.start();
        QVERIFY(world.view->initView());
        PvMiddleWidget *middle = world.view->middleWidget();
        QVERIFY(world.view->initView());
        QCOMPARE(world.view->middleWidget(), middle);
        // No events have been processed since initView(), so a count of 0 here shows that the
        // start is deferred and not made within the call.
        QCOMPARE(world.controller.delayInits, 0);
        QVERIFY(QTest::qWaitFor([&] { return world.controller.delayInits == 1; }, kWaitMs));
        QVERIFY(world.controller.delayInitAfterMs >= 100);
    }

    void showPathFillsTheGridAndADoubleClickOpensThePicture()
    {
        ViewWorld world;
        world.view->initView();
        world.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        // Gets the path of one picture, yet the grid is expected to list all six of its folder.
        world.view->showPath(m_folder.filePath("img10.jpg"), false);
        PvMultiPhotoArea *grid = world.view->middleWidget()->grid();
        QVERIFY(viewroad::waitForLoadedCells(grid, 6, kWaitMs));
        // The cells' centres, row-major, show the pictures in natural order.
        const QImage shot = world.window.grab().toImage();
        for (int i = 0; i < 6; ++i) {
            PvFilesListWidget *cell = grid->cells().at(i);
            const QPoint centre = cell->mapTo(&world.window, cell->rect().center());
            const QColor seen = shot.pixelColor(centre);
            QVERIFY2(viewroad::nearColour(seen, colourOf(i), 16),
                     qPrintable(QString::number(i) + " " + seen.name()));
        }
        // Natural order puts img3.jpg third; text order would put img100.jpg there.
        PvFilesListWidget *third = grid->cells().at(2);
        QCOMPARE(third->path(), m_folder.filePath("img3.jpg"));
        QTest::mouseDClick(third, Qt::LeftButton, Qt::NoModifier, third->rect().center());
        QCOMPARE(world.controller.opened, QStringList { m_folder.filePath("img3.jpg") });

        // A picture deleted behind the browser's back is not opened; the user is told.
        world.view->viewPicture(m_folder.filePath("gone.jpg"));
        QCOMPARE(world.controller.opened.size(), 1);
        QCOMPARE(world.view->lastTip(), QStringLiteral("this picture isn't exist"));
    }

    // A file whose content is not on the disk yet (a hole the size of the file) waits for a
    // download report that names it; reports of other files leave it waiting.
    void placeholderOpensOnlyAfterItsDownload()
    {
        ViewWorld world;
        world.view->initView();
        QTemporaryDir cloudFolder;
        const QString placeholder = cloudFolder.filePath("cloud-only.jpg");
        QFile file(placeholder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the length to 1 MiB without writing a byte, so whatever reads the file gets only
        // zeros.
        QVERIFY(file.resize(1 << 20));
        file.close();
        PvMiddleWidget *middle = world.view->middleWidget();
        world.view->viewPicture(placeholder);
        QCOMPARE(middle->pendingICloudFile(), placeholder);
        // The check finds the content still missing.
        QVERIFY(QTest::qWaitFor(
            [&] { return middle->findChildren<QFutureWatcherBase *>().isEmpty(); }, kWaitMs));
        QVERIFY(world.controller.opened.isEmpty());

        middle->onLoaclFileDownloaded(QString(), { m_folder.filePath("img1.jpg") }, {});
        QCOMPARE(middle->pendingICloudFile(), placeholder);
        QVERIFY(world.controller.opened.isEmpty());
        middle->onLoaclFileDownloaded(QString(), { placeholder }, {});
        QCOMPARE(world.controller.opened, QStringList { placeholder });
        QVERIFY(middle->pendingICloudFile().isEmpty());
        // The first report cleared the pending file, so a second one for the same path must not
        // open it again.
        middle->onLoaclFileDownloaded(QString(), { placeholder }, {});
        QCOMPARE(world.controller.opened.size(), 1);
    }

    void clickedSourcesPickTheirPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<qint64>("albumId");
        QTest::addColumn<int>("outerPage");
        QTest::addColumn<int>("logins");
        // For kind 5 the path is the album's number, "123" giving album 123. Kind 2 gives album 0,
        // and the rows without an album expect -1.
        QTest::newRow("all cloud pictures") << "" << 2 << "u1" << qint64(0) << 0 << 0;
        QTest::newRow("one album") << "123" << 5 << "u1" << qint64(123) << 0 << 0;
        QTest::newRow("a folder") << m_folder.path() << 101 << "" << qint64(-1) << 0 << 0;
        QTest::newRow("iCloud without its folder") << "" << 3 << "" << qint64(-1) << 2 << 0;
        QTest::newRow("albums, logged in") << "" << 4 << "u1" << qint64(-1) << 1 << 0;
        // The same click as the row above, but with an empty user: page 0 stays and one login is
        // requested instead.
        QTest::newRow("albums, logged out") << "" << 4 << "" << qint64(-1) << 0 << 1;
    }

    void clickedSourcesPickTheirPage()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(QString, user);
        QFETCH(qint64, albumId);
        QFETCH(int, outerPage);
        QFETCH(int, logins);
        ViewWorld world;
        world.login.user = user;
        HelperServices wired;
        wired.login = &world.login;
        HelperServices::install(wired);
        world.view->initView();
        PvMiddleWidget *middle = world.view->middleWidget();
        // The spy has to exist before the click, or it would miss the signals the click sends.
        QSignalSpy panel(middle, &PvMiddleWidget::showFuncGuideArea);
        middle->onClicked(path, QString(), kind);
        QCOMPARE(middle->albumId(), albumId);
        QCOMPARE(middle->outerIndex(), outerPage);
        // The function panel goes with the top page only.
        if (outerPage != 0)
            QCOMPARE(panel.last(), QList<QVariant> { false });
        QCOMPARE(world.login.loginRequests, logins);
        // The installed set points at world.login, which dies with this function, so an empty set
        // takes its place.
        HelperServices::install(HelperServices());
    }

    // A cloud listing that fails shows the network page to a user, and asks nobody to log in.
    void networkFailureNeedsALogin()
    {
        ViewWorld world;
        HelperServices wired;
        wired.login = &world.login;
        HelperServices::install(wired);
        world.view->initView();
        PvMiddleWidget *middle = world.view->middleWidget();
        emit middle->grid()->sigNetWorkFailed();
        // Nobody is logged in at the first failure: it turns into a login request and the top page
        // stays.
        QCOMPARE(world.login.loginRequests, 1);
        QCOMPARE(middle->outerIndex(), int(PvMiddleWidget::TopPage));
        world.login.user = QStringLiteral("u1");
        emit middle->grid()->sigNetWorkFailed();
        QCOMPARE(middle->outerIndex(), int(PvMiddleWidget::OuterEmptyPage));
        QCOMPARE(middle->outerEmptyPage()->mode(), 4);
        // Still 1 from the first failure; with a user present the second one changes the page and
        // requests nothing.
        QCOMPARE(world.login.loginRequests, 1);
        HelperServices::install(HelperServices());
    }

    void sourceNameNamesThePlaceNotThePath_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("clickPath");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QTest::newRow("cloud") << 2 << ""
                               << ""
                               << "cloud";
        QTest::newRow("album") << 5 << "7"
                               << ""
                               << "cloud album";
        // The path lies below the clicked folder, so a subfolder of the pictures place still has
        // to give that place's name.
        QTest::newRow("pictures") << 101 << pictures << pictures + "/2024"
                                  << "picture";
        QTest::newRow("desktop") << 101 << desktop << desktop << "desktop";
        QTest::newRow("elsewhere") << 101 << "/srv/photos"
                                   << "/srv/photos"
                                   << "other";
    }

    void sourceNameNamesThePlaceNotThePath()
    {
        QFETCH(int, kind);
        QFETCH(QString, clickPath);
        QFETCH(QString, path);
        QFETCH(QString, name);
        ViewWorld world;
        world.login.user = QStringLiteral("u1");
        world.view->initView();
        world.view->middleWidget()->onClicked(clickPath, QString(), kind);
        QCOMPARE(world.view->middleWidget()->sourceName(path), name);
    }

    void sliderStoresTheUnscaledCellSize()
    {
        ViewWorld world;
        world.view->initView();
        setDpiScaleFactorOverride(1.5);
        world.view->middleWidget()->onSlider(1);
        // The value read back includes the scale factor: 128 at factor 1.5 gives 192.
        QCOMPARE(MultiHelper::thumbnailCellSize(), 192);
        world.view->middleWidget()->onSlider(2);
        QCOMPARE(MultiHelper::thumbnailCellSize(), 331);
        // Back to factor 1.0 before the last step, which then gives the plain 88 and leaves both
        // settings as initTestCase() made them.
        setDpiScaleFactorOverride(1.0);
        world.view->middleWidget()->onSlider(0);
        QCOMPARE(MultiHelper::thumbnailCellSize(), 88);
    }

private:
    QTemporaryDir m_folder;
};

QTEST_MAIN(TestView)
#include "tst_view.moc"
