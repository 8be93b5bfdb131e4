/*
 * Loads three coloured pictures into the real browsing view and checks the picture made for the
 * drag cursor and the movement of the selected cells. The first two cases call dragPixmap
 * directly, the third drags with mouse events. They share one view, filled in initTestCase, so a
 * case that selects cells and sends them flying has to bring them back and uncheck them before the
 * next one starts.
 */
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "support/ViewRoad.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kWaitMs = 20000;

// The order matters: the dragged first cell is red, and the green and yellow behind it are what
// stripHoldsStackColour recognises.
const QColor kColours[] = { Qt::red, Qt::green, Qt::yellow };

// Pixels of the strip left of where the dragged picture sits, inside the frame's border.
bool stripHoldsOpaque(const QImage &image, int from, int to)
{
    // Ten rows at the top and bottom are skipped to keep the frame's border out. The alpha limit
    // of 150 lets its faint fill pass as empty.
    for (int y = 10; y < image.height() - 10; ++y)
        for (int x = from; x <= to; ++x)
            if (image.pixelColor(x, y).alpha() > 150)
                return true;
    return false;
}

// Accepts the two pictures behind the dragged one: green (0, 255, 0) and yellow (255, 255, 0) both
// have high green and low blue. The dragged red fails on green, the frame's blue border on blue.
bool stripHoldsStackColour(const QImage &image, int from, int to)
{
    for (int y = 10; y < image.height() - 10; ++y) {
        for (int x = from; x <= to; ++x) {
            const QColor seen = image.pixelColor(x, y);
            if (seen.alpha() > 150 && seen.green() > 150 && seen.blue() < 120)
                return true;
        }
    }
    return false;
}

} // namespace

// Dragging selected pictures out of the real view: the drag cursor shows the frame, the other
// selected pictures tilted behind the dragged one and their count; the other cells fly to the
// pointer and come back when the drag moved nothing.
class TestDragStack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(
                viewroad::writeColourPicture(m_folder.filePath(QStringLiteral("pic%1.png").arg(i)),
                                             QSize(120, 120), kColours[i], "PNG"));
        }
        m_view = viewroad::showView(m_window, m_services, QSize(1000, 700));
        QVERIFY(m_view);
        // Opens the folder through the slot for a click on a source row. The wait that follows is
        // needed because the cases scale the cells' loaded thumbnails.
        m_view->middleWidget()->onClicked(m_folder.path(), QStringLiteral("pictures"), 101);
        QVERIFY(viewroad::waitForLoadedCells(m_view->middleWidget()->grid(), 3, kWaitMs));
    }

    void oneDraggedPicture()
    {
        PvMiddleWidget *middle = m_view->middleWidget();
        PvFilesListWidget *first = middle->grid()->cells().at(0);
        const int edge = MultiHelper::smallThumbnailSize();
        // Sixteen pixels less than the cursor's edge leave a margin of 8 on either side, in which
        // the frame's border and the tilted pictures can be seen.
        const QImage image = first->thumbnailScaled(edge - 16);
        QCOMPARE(image.width(), edge - 16);
        const QImage cursor = middle->dragPixmap(first->path(), image, 1).toImage();
        QCOMPARE(cursor.size(), QSize(edge, edge));
        QCOMPARE(cursor.pixelColor(0, 0).alpha(), 0);
        const QColor centre = cursor.pixelColor(edge / 2, edge / 2);
        QVERIFY2(centre.red() > 200 && centre.green() < 80 && centre.alpha() > 150,
                 qPrintable(centre.name(QColor::HexArgb)));
        // The frame's border in the default blue, then its faint fill.
        const QColor border = cursor.pixelColor(edge / 2, 1);
        QVERIFY2(border.blue() > 200 && border.alpha() > 100,
                 qPrintable(border.name(QColor::HexArgb)));
        // Columns 3 to 6 lie in the left margin, inside the border. With a single picture nothing
        // may stick out there.
        QVERIFY(!stripHoldsOpaque(cursor, 3, 6));
    }

    void severalDraggedPictures()
    {
        PvMiddleWidget *middle = m_view->middleWidget();
        PvMultiPhotoArea *grid = middle->grid();
        grid->setAllChecked(true);
        QCOMPARE(grid->selectedFiles().size(), 3);
        PvFilesListWidget *first = grid->cells().at(0);
        const int edge = MultiHelper::smallThumbnailSize();
        // The call does more than paint: it also sends the other selected cells on their flight,
        // as the isDragging checks below show without a mouse event.
        const QImage cursor
            = middle->dragPixmap(first->path(), first->thumbnailScaled(edge - 16), 3).toImage();
        // The tilted pictures behind reach past the dragged one's edge.
        QVERIFY(stripHoldsStackColour(cursor, 3, 7));
        // The mirror image of columns 3 to 7 on the left, so the stack must stick out on both
        // sides.
        QVERIFY(stripHoldsStackColour(cursor, edge - 8, edge - 4));
        // The count's badge in the border colour, left of the digit.
        QFont font;
        font.setPixelSize(12);
        const int textWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("3"));
        // The badge is the text's width plus 12, centred. With an edge of 80 and a digit 7 wide it
        // starts at (80 - 7 - 12) / 2 = 30; the sample at 32 is on the badge, before the digit at
        // 36.
        const QColor badge = cursor.pixelColor((edge - textWidth - 12) / 2 + 2, edge / 2);
        QVERIFY2(qAbs(badge.red() - 65) < 10 && qAbs(badge.green() - 127) < 10
                     && qAbs(badge.blue() - 249) < 10 && badge.alpha() == 255,
                 qPrintable(badge.name(QColor::HexArgb)));
        // The other two cells started their flight towards the pointer.
        QVERIFY(grid->cells().at(1)->isDragging());
        QVERIFY(grid->cells().at(2)->isDragging());
        QVERIFY(!first->isDragging());
        // Ends the flight by hand, as no real drag took place. Waiting for a cell to be visible
        // again and clearing the selection restores the view for the next case.
        grid->finishDrag();
        QTRY_VERIFY_WITH_TIMEOUT(grid->cells().at(2)->isVisible(), kWaitMs);
        grid->setAllChecked(false);
    }

    void dragThatMovesNothingBringsCellsBack()
    {
        PvMiddleWidget *middle = m_view->middleWidget();
        PvMultiPhotoArea *grid = middle->grid();
        PvFilesListWidget *first = grid->cells().at(0);
        PvFilesListWidget *second = grid->cells().at(1);
        PvFilesListWidget *third = grid->cells().at(2);
        // Taken before the drag, as the place to which the cell must return.
        const QPoint home = third->pos();
        grid->setAllChecked(true);
        QSignalSpy finished(middle, &PvMiddleWidget::dragFinished);

        // Low on the left, well away from the check-box corner at the top right, so the press
        // starts a drag. The move of 12 pixels is beyond the cell's limit of five.
        const QPoint start(20, first->height() - 20);
        QTest::mousePress(first, Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, start + QPoint(12, 0), first->mapToGlobal(start),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // The drag ends at once here: the headless platform drops nothing anywhere.
        QApplication::sendEvent(first, &move);

        // Counted without waiting: sendEvent returns after the drag has ended, so the signal must
        // have come by then, and the cells must no longer count as dragging.
        QCOMPARE(finished.count(), 1);
        QVERIFY(!second->isDragging());
        QVERIFY(!third->isDragging());
        // The cells' way back takes time, so this polls until the third one is both visible and
        // exactly at its old place. Its size and the selection must have survived as well.
        QTRY_VERIFY_WITH_TIMEOUT(third->isVisible() && third->pos() == home, kWaitMs);
        QCOMPARE(third->size(), QSize(88, 88));
        QCOMPARE(grid->selectedFiles().size(), 3);
    }

private:
    QTemporaryDir m_folder;
    ImageFormats m_formats;
    QuietCloudAlbumService m_cloud;
    viewroad::NobodyLoggedIn m_login;
    platform::FreedesktopThumbnailCache m_store;
    viewroad::QuietController m_controller;
    // Refers to the members above and so comes after them. The window follows, so it is destroyed
    // with its child widgets before the services they use.
    BrowserServices m_services { m_formats, m_cloud, m_login, m_store, m_controller };
    QWidget m_window;
    PvMultiPhotoView *m_view = nullptr;
};

QTEST_MAIN(TestDragStack)
#include "tst_dragstack.moc"
