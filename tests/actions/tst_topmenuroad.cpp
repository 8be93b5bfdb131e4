// The top bar's Delete over the real thumbnail grid: two pictures picked with Ctrl+click go to
// the trash after the confirmation and the grid, listed again, no longer holds them.
#include "actions/menus/FileClipboard.h"
#include "actions/menus/PvMultiTopMenuWidget.h"
#include "actions/menus/TopMenuHost.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/GridServices.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "foundation/settings/GridMetrics.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/shell/FreedesktopTrash.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/CommandPushButton.h"
#include "tests/actions/support/QuietMenuPeers.h"
#include "tests/browser/support/GridFakes.h"
#include "tests/browser/support/ViewRoad.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Upper limit for a single wait, in milliseconds; a wait ends as soon as its condition holds.
constexpr int kWaitMs = 10000;

// The browser around the bar: the grid's selection and folder; the delete is confirmed.
class GridPage : public TopMenuHost
{
public:
    // Keeps a reference to the grid, which must therefore outlive the page; the folder path is
    // copied.
    GridPage(PvMultiPhotoArea &grid, const QString &folder)
        : m_grid(grid)
        , m_folder(folder)
    {
    }

    QWidget *mainWindow() override { return nullptr; }
    // Asked of the grid at each call, so the bar works on the pictures picked at that moment and
    // not on an earlier copy.
    QStringList selectedFiles() override { return m_grid.selectedFiles(); }
    QList<qint64> selectedCloudFileIds() override { return {}; }
    QList<CloudDownloadEntry> selectedCloudPictures() override { return {}; }
    QString currentFolder() override { return m_folder; }
    qint64 currentAlbumId() override { return -1; }
    bool confirmDelete(int count, bool) override
    {
        // Stays 0 until the bar asks, so a final 2 shows both that the question came and that it
        // counted the two picked files.
        confirmed = count;
        return true;
    }
    int confirmDialog(const QString &) override { return 2; }
    void deleteAlbum(qint64) override { }
    void showTip(const QString &, bool) override { }
    QString sourceName(const QString &) override { return QStringLiteral("other"); }
    void triggerSaveAs(bool) override { }
    void showWaitingTip(bool, std::function<void()>) override { }
    void hideWaitingTip() override { }
    void reportRightClick(const QString &, const QString &, const QString &) override { }
    void reportCloudAlbum(const QString &, const QString &) override { }

    int confirmed = 0;

private:
    PvMultiPhotoArea &m_grid;
    QString m_folder;
};

// Starts the listing and runs the event loop until the grid reports it finished. Returns false
// when that takes longer than kWaitMs.
bool listFolder(PvMultiPhotoArea &grid, const QString &folder, bool refresh)
{
    grid.loadLocalFolder(folder, 101, refresh);
    return QTest::qWaitFor([&] { return grid.isListingFinished(); }, kWaitMs);
}

} // namespace

class TestTopMenuRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        // Together with the scale of 1.0 this fixes the cell size, so the click at (40, 40)
        // further down falls inside a cell whatever the screen.
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    void deleteFromTheGrid()
    {
        QTemporaryDir folder;
        QStringList paths;
        for (const QString &name : QStringList { "a.jpg", "b.jpg", "c.jpg" }) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            // The grid lists real picture files, and the same files are later moved to the trash.
            QVERIFY(picture.save(folder.filePath(name), "JPG"));
            paths << folder.filePath(name);
        }
        ImageFormats formats;
        RecordingCloud cloud;
        FakeLogin login;
        FakeGridHost gridHost;
        gridHost.cloud = &cloud;
        RecordingThumbnails thumbnails;
        // Hands out one plain image for every path, so the cells do not depend on decoding the
        // files.
        thumbnails.image = [](const QString &) {
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            return image;
        };
        const GridServices services { formats, cloud, login, gridHost, gridHost, thumbnails };
        PvMultiPhotoArea grid(services, nullptr, false);
        // Can be set only now that the grid exists. The lambda refers to the grid, and gridHost,
        // declared earlier, outlives it.
        gridHost.selection = [&grid] { return grid.selectedFiles(); };
        grid.setFixedSize(410, 250);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(listFolder(grid, folder.path(), false));
        QCOMPARE(grid.entryCount(), 3);

        // The first and the last picture, with b.jpg between them left out: a selection that took
        // in the whole range would fail the comparison below.
        for (const QString &path : { paths.at(0), paths.at(2) }) {
            PvFilesListWidget *cell = nullptr;
            // The cell may not be there right after the listing, so the lookup is repeated until
            // it returns one.
            QTRY_VERIFY_WITH_TIMEOUT((cell = viewroad::shownCell(grid, path)) != nullptr, kWaitMs);
            // Control adds to the selection; a plain click on c.jpg would be expected to drop
            // a.jpg.
            QTest::mouseClick(cell, Qt::LeftButton, Qt::ControlModifier, QPoint(40, 40));
        }
        QCOMPARE(grid.selectedFiles(), QStringList({ paths.at(0), paths.at(2) }));

        // The page and the other services are declared before the bar, so they are destroyed after
        // it and its workers.
        GridPage page(grid, folder.path());
        quietmenus::NoMenuCloud noCloud;
        quietmenus::NoChooser chooser;
        platform::FreedesktopTrash trash;
        FileClipboard clipboard(*QApplication::clipboard());
        platform::FakeSettingsStore store;
        PSettings settings(store);
        PvMultiTopMenuWidget bar(
            TopMenuServices { page, noCloud, trash, clipboard, chooser, settings }, false);
        // The bar only announces that the folder changed. Listing it again is up to the receiver,
        // here with refresh set to true, unlike the first listing.
        connect(&bar, &PvMultiTopMenuWidget::updateArea, &grid,
                [&] { grid.loadLocalFolder(folder.path(), 101, true); });
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QTest::mouseClick(bar.button(PvMultiTopMenuWidget::DeleteAction), Qt::LeftButton);
        // Compared right after the click, so the question has to be asked while the click is
        // handled and not later by the worker.
        QCOMPARE(page.confirmed, 2);

        // Covers the worker, the signal and the new listing in one wait: three entries less the
        // two deleted leave one.
        QTRY_COMPARE_WITH_TIMEOUT(grid.entryCount(), 1, kWaitMs);
        QCOMPARE(grid.entryAt(0).path, paths.at(1));
        // The home trash lies under XDG_DATA_HOME, which must be set for this test. That trash
        // must also start empty, because the list is compared whole and files from an earlier run
        // would break it.
        const QString trashFiles = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files";
        QCOMPARE(QDir(trashFiles).entryList(QDir::Files, QDir::Name),
                 QStringList({ "a.jpg", "c.jpg" }));
    }
};

QTEST_MAIN(TestTopMenuRoad)
#include "tst_topmenuroad.moc"
