/*
 * Plays one user session through the real widgets and checks it down to the pixels. initTestCase()
 * writes one coloured JPEG per number; the single test then opens that folder, selects, narrows,
 * extends and resizes. The selection steps build on what the step before left selected, so their
 * order matters. colourOf() ties a picture's number to its colour, both when the file is written
 * and when the screenshot is compared.
 */
#include "actions/panel/PvFuncGuideArea.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/toolbar/PvToolBarWidget.h"
#include "browser/toolbar/ToolbarServices.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/GridMetrics.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PvCheckBox.h"
#include "tests/actions/support/FilterFakes.h"
#include "tests/actions/support/FuncGuideFakes.h"
#include "tests/browser/support/ToolbarFakes.h"
#include "tests/browser/support/ViewRoad.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWaitMs = 20000;
constexpr int kPictures = 600;

// The hue moves on by 47 degrees and wraps at 360: picture 1 gets 47, picture 7 gets 329, picture
// 8 gets 376 - 360 = 16. Neighbours differ clearly, so a swapped cell shows up in the screenshot.
QColor colourOf(int n)
{
    return QColor::fromHsv((n * 47) % 360, 220, 230);
}

// Searches by index(), not by place in cells(), and gives null when no cell carries that slot.
PvFilesListWidget *cellAt(PvMultiPhotoArea *grid, int slot)
{
    for (PvFilesListWidget *cell : grid->cells())
        if (cell->index() == slot)
            return cell;
    return nullptr;
}

} // namespace

// The toolbar in the real browsing view over a folder of 600 pictures: select all stops at the
// limit, a click and a shift-click narrow the selection, the size buttons resize the cells.
class TestToolbarRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        // Starts below the 128 that the Middle button brings later, so that the resize is a real
        // change.
        MultiHelper::setCachedThumbnailCellSize(88);
        for (int i = 0; i < kPictures; ++i) {
            QVERIFY(viewroad::writeColourPicture(m_folder.filePath(pictureName(i)), QSize(64, 48),
                                                 colourOf(i), "JPEG", 95));
        }
    }

    void toolbarDrivesTheGrid()
    {
        QWidget window;
        PvMultiPhotoView *view = viewroad::showView(window, m_services, QSize(1000, 700));
        QVERIFY(view);
        PvToolBarWidget *toolbar = view->middleWidget()->toolbar();
        QVERIFY(toolbar);
        QVERIFY(toolbar->isVisible());

        view->middleWidget()->onClicked(m_folder.path(), QStringLiteral("pictures"), 101);
        PvMultiPhotoArea *grid = view->middleWidget()->grid();
        // The grid fills while events are processed, so the end of the listing and the full count
        // are both awaited before anything is selected.
        QVERIFY(QTest::qWaitFor(
            [&] { return grid->isListingFinished() && grid->entryCount() == kPictures; }, kWaitMs));
        QCOMPARE(view->pictureCount(), kPictures);

        PvCheckBox *box = toolbar->selectAllBox();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        // The first 500 entries in grid order are taken, 0 to 499. The remaining 100 stay out, yet
        // the box below reads as fully checked.
        QCOMPARE(grid->selectedFiles().size(), 500);
        QCOMPARE(grid->selectedFiles().first(), grid->entryAt(0).path);
        QCOMPARE(grid->selectedFiles().last(), grid->entryAt(499).path);
        QCOMPARE(view->lastTip(), QStringLiteral("Up to 500 pictures can be selected"));
        QCOMPARE(box->checkState(), Qt::Checked);
        QVERIFY(view->isAllChecked());
        QLabel *selectedCount = viewroad::spyNamedChild<QLabel>(view->funcGuideArea(),
                                                                "PvFuncGuideArea_SelectedNumLabel");
        QVERIFY(selectedCount);
        QCOMPARE(selectedCount->text(), QStringLiteral("selected 500"));

        PvFilesListWidget *from = cellAt(grid, 3);
        PvFilesListWidget *to = cellAt(grid, 9);
        QVERIFY(from && to);
        QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(20, from->height() - 20));
        // A plain click drops the 500 and leaves entry 3 alone, which is then the anchor for the
        // shift-click.
        QCOMPARE(grid->selectedFiles(), QStringList { grid->entryAt(3).path });
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        QTest::mouseClick(to, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, to->height() - 20));
        QStringList range;
        for (int e = 3; e <= 9; ++e)
            range.append(grid->entryAt(e).path);
        // Sorted so that the order in which cells were selected does not matter; range is in text
        // order already, thanks to the padded names.
        QStringList selected = grid->selectedFiles();
        std::sort(selected.begin(), selected.end());
        QCOMPARE(selected, range);
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        QCOMPARE(box->toolTip(), QStringLiteral("click select all"));

        KSvgPushButton *middle = toolbar->thumbnailButton(PvToolBarWidget::MiddleMode);
        QTest::mouseClick(middle, Qt::LeftButton);
        QCOMPARE(m_settings.scale(), 1);
        QCOMPARE(grid->cellSize(), 128);
        QTRY_COMPARE_WITH_TIMEOUT(cellAt(grid, 0)->width(), 128, kWaitMs);
        // A grab taken before the first row has loaded would miss its pictures. The column count
        // is read anew on each poll, as it depends on the layout.
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (int slot = 0; slot < grid->columns(); ++slot) {
                    PvFilesListWidget *cell = cellAt(grid, slot);
                    if (!cell || !cell->isLoaded())
                        return false;
                }
                return true;
            },
            kWaitMs));
        const QImage shot = window.grab().toImage();
        for (int slot = 0; slot < grid->columns(); ++slot) {
            PvFilesListWidget *cell = cellAt(grid, slot);
            QCOMPARE(cell->size(), QSize(128, 128));
            const QColor seen = shot.pixelColor(cell->mapTo(&window, cell->rect().center()));
            QVERIFY2(viewroad::nearColour(seen, colourOf(slot), 20),
                     qPrintable(QString::number(slot) + " " + seen.name()));
        }
        MultiHelper::setCachedThumbnailCellSize(88);
    }

private:
    static QString pictureName(int n)
    {
        // Pads to three digits, so 7 becomes pic007.jpg and text order equals number order for all
        // 600.
        return QStringLiteral("pic%1.jpg").arg(n, 3, 10, QChar('0'));
    }

    QTemporaryDir m_folder;
    ImageFormats m_formats;
    QuietCloudAlbumService m_cloud;
    viewroad::NobodyLoggedIn m_login;
    platform::FreedesktopThumbnailCache m_store;
    viewroad::QuietController m_controller;
    // Members are built in declaration order: the store comes before the settings, the settings
    // before the toolbar peers, and m_services last because it is made from the others.
    platform::FakeSettingsStore m_settingsStore;
    PSettings m_settings { m_settingsStore };
    ToolbarPeers m_toolbar { m_settings };
    FakeLocalFiles m_files;
    BrowserServices m_services { m_formats, m_cloud,      m_login,
                                 m_store,   m_controller, nullptr,
                                 &m_files,  &m_settings,  &m_toolbar.services };
};

QTEST_MAIN(TestToolbarRoad)
#include "tst_toolbarroad.moc"
