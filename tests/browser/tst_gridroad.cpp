/*
 * Lists a temporary folder of flat-coloured JPEGs, one broken JPEG and one text file in the grid
 * and judges the result by pixels. initTestCase installs the style and writes the folder; the
 * single test checks the top of the list, scrolls down with wheel events and checks again through
 * the same helper. That helper waits until the visible cells are loaded, grabs the grid and
 * compares the colour at each cell's centre with the one colourOf computes for its slot. A cell
 * that still shows a neighbour's picture therefore fails.
 */
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/GridServices.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "resources/BuiltinResources.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleHost.h"
#include "support/GridFakes.h"
#include "tests/skin/support/PlainStyleHost.h"

#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kWaitMs = 20000;
constexpr int kPictures = 250;

// Picture n is one flat colour that no other picture of the folder has.
QColor colourOf(int n)
{
    // 47 and 360 share no factor, so the hue repeats only after 360 pictures, more than the folder
    // holds. Picture 1 gets hue 47, saturation 133 and value 147.
    return QColor::fromHsv((n * 47) % 360, 120 + (n * 13) % 120, 140 + (n * 7) % 110);
}

bool near(const QColor &a, const QColor &b)
{
    // JPEG is lossy, so a channel may be off by up to 14, inclusive.
    return qAbs(a.red() - b.red()) <= 14 && qAbs(a.green() - b.green()) <= 14
        && qAbs(a.blue() - b.blue()) <= 14;
}

} // namespace

// The grid's whole road offscreen: a folder listed by the real lister, thumbnails made by the
// real workers through the desktop's thumbnail store in the test's own cache folder, cells
// painted by the application style.
class TestGridRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerBuiltinResources();
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        // The host is current only while the style is built and installed. QApplication then owns
        // the style and deletes it when another one is set.
        PhotoStyleHost::setCurrent(&m_styleHost);
        QApplication::setStyle(new PhotoStyle);
        PhotoStyleHost::setCurrent(nullptr);
        for (int n = 1; n <= kPictures; ++n) {
            QImage picture(300, 200, QImage::Format_RGB32);
            picture.fill(colourOf(n));
            QVERIFY(
                picture.save(m_folder.filePath(QStringLiteral("img%1.jpg").arg(n)), "JPEG", 95));
        }
        QFile broken(m_folder.filePath("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The content breaks off after a few bytes: the name gets the file listed, but no picture
        // can be decoded from it.
        broken.write("\xff\xd8\xff\xe0 cut short");
        broken.close();
        QFile notes(m_folder.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
    }

    // Replaces PhotoStyle while m_styleHost, the host it was built under, still exists.
    void cleanupTestCase() { QApplication::setStyle(QStringLiteral("fusion")); }

    void visibleCellsShowTheFolderInNaturalOrder()
    {
        ImageFormats formats;
        RecordingCloud cloud;
        FakeLogin login;
        FakeGridHost host;
        host.cloud = &cloud;
        platform::FreedesktopThumbnailCache store;
        const GridServices services { formats, cloud, login, host, host, store };
        PvMultiPhotoArea grid(services, nullptr, false);
        // Can only be set once the grid exists, because the lambda reads the selection from it.
        host.selection = [&grid] { return grid.selectedFiles(); };
        grid.setFixedSize(410, 250);
        grid.show();
        grid.loadLocalFolder(m_folder.path(), 101, false);
        QVERIFY(QTest::qWaitFor([&] { return grid.isListingFinished(); }, kWaitMs));
        QCOMPARE(grid.entryCount(), kPictures + 1);

        checkVisibleCells(grid, 0);
        // "broken.jpg" sorts before the "img" names and so takes slot 0, which also makes img<s>
        // land in slot s.
        PvFilesListWidget *brokenCell = grid.cells().first();
        QCOMPARE(brokenCell->path(), m_folder.filePath("broken.jpg"));
        const QImage brokenIcon
            = m_styleHost.loader
                  .getIconPool(QStringLiteral("lumigrid/errBroken"), QSize(88, 88), IconStyle(2),
                               QStringLiteral("zq-icon-primary"))
                  .pixmap(QSize(88, 88))
                  .toImage();
        // Two null images compare equal, so without this check a missing icon could pass the next
        // comparison.
        QVERIFY(!brokenIcon.isNull());
        QCOMPARE(brokenCell->info().image, brokenIcon);

        // Scrolling on fills the cells that come into view.
        QScrollBar *bar = grid.findChild<QScrollArea *>()->verticalScrollBar();
        for (int notch = 0; notch < 20; ++notch) {
            const QPoint centre = grid.rect().center();
            QWheelEvent wheel(centre, grid.mapToGlobal(centre), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&grid, &wheel);
        }
        // Twenty notches of 120 make 2400, one pixel of scrolling for each unit of wheel delta.
        QCOMPARE(bar->value(), 2400);
        checkVisibleCells(grid, 2400);
    }

private:
    // Every cell inside the grid's view shows, at its centre, the colour of the picture of its
    // slot: slot 0 is "broken.jpg", slot s the picture "img<s>".
    void checkVisibleCells(PvMultiPhotoArea &grid, int scroll)
    {
        // Rows are 94 pixels apart with four cells each. At scroll 2400 the first visible row is
        // 2400 / 94 = 25, so no visible slot may lie below 100.
        const int firstVisibleSlot = (scroll / 94) * 4;
        // One visible cell that is not loaded outweighs all loaded ones: twelve loaded and one
        // pending give -988. Twelve is three rows of four.
        const auto cellsLoaded = [&] {
            int loaded = 0;
            for (PvFilesListWidget *cell : grid.cells())
                if (cell->isVisible() && cell->geometry().intersects(grid.rect()))
                    loaded += cell->isLoaded() ? 1 : -1000;
            return loaded >= 12;
        };
        QVERIFY(QTest::qWaitFor(cellsLoaded, kWaitMs));
        const QImage shot = grid.grab().toImage();
        int checked = 0;
        for (PvFilesListWidget *cell : grid.cells()) {
            // Slot 0 is left out because it shows the error icon and has no colour of its own.
            if (!cell->isVisible() || !cell->geometry().intersects(grid.rect())
                || cell->index() == 0)
                continue;
            const QPoint centre = cell->geometry().center();
            // A cell cut off by the view's edge can have its centre outside the grab, where there
            // is no pixel to read.
            if (!grid.rect().contains(centre))
                continue;
            const int slot = cell->index();
            QVERIFY(slot >= firstVisibleSlot);
            QCOMPARE(cell->path(), m_folder.filePath(QStringLiteral("img%1.jpg").arg(slot)));
            const QColor seen = shot.pixelColor(centre);
            QVERIFY2(near(seen, colourOf(slot)),
                     qPrintable(QStringLiteral("slot %1: %2 instead of %3")
                                    .arg(slot)
                                    .arg(seen.name(), colourOf(slot).name())));
            ++checked;
        }
        // Keeps the loop from passing by skipping everything. A failed check returns from this
        // helper only, so the calling test runs on.
        QVERIFY(checked >= 8);
    }

    PlainStyleHost m_styleHost;
    QTemporaryDir m_folder;
};

QTEST_MAIN(TestGridRoad)
#include "tst_gridroad.moc"
