// The rubber band of the real browsing view: dragged over the grid's empty space it selects the
// cells it reaches, toggles them with Ctrl from the selection it started with, ignores a band
// below 5 x 5 and does not start while a picture menu is open or the empty page shows.
#include "browser/overlays/PvPaintRectWidget.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"
#include "tests/browser/support/MenuViewWorld.h"

#include <QMouseEvent>

namespace {

using namespace viewworld;

struct BandWorld : MenuWorld
{
    BandWorld()
    {
        ready = QTest::qWaitForWindowExposed(&window) && showFolder()
            && QTest::qWaitFor([this] { return cells().size() == 3; }, kWaitMs);
    }

    // The three cells in list order.
    QList<PvFilesListWidget *> cells() const
    {
        QList<PvFilesListWidget *> shown;
        for (const char *name : { "a.jpg", "b.jpg", "c.jpg" }) {
            if (PvFilesListWidget *cell = cellOf(folder.filePath(name)))
                shown << cell;
        }
        return shown;
    }

    QWidget *content() const { return cells().first()->parentWidget(); }

    // Empty space of the grid below and right of the last cell, in the content's coordinates.
    QPoint emptySpot() const
    {
        const QRect last = cells().last()->geometry();
        return last.bottomRight() + QPoint(30, 30);
    }

    // A press on the empty space, moves with the left button held, then the release.
    void drag(const QPoint &from, const QPoint &to, Qt::KeyboardModifiers modifiers)
    {
        QTest::mousePress(content(), Qt::LeftButton, Qt::NoModifier, from);
        const QPoint steps[] = { from + (to - from) / 2, to };
        for (const QPoint &step : steps) {
            QMouseEvent move(QEvent::MouseMove, step, content()->mapToGlobal(step), Qt::NoButton,
                             Qt::LeftButton, modifiers);
            QApplication::sendEvent(content(), &move);
        }
        bandSeen = band()->selectionRect();
        QTest::mouseRelease(content(), Qt::LeftButton, Qt::NoModifier, to);
    }

    PvPaintRectWidget *band() const { return view->middleWidget()->rubberBand(); }

    QStringList selectedNames() const
    {
        QStringList names;
        for (const QString &path : grid()->selectedFiles())
            names << QFileInfo(path).fileName();
        names.sort();
        return names;
    }

    bool ready = false;
    QRect bandSeen;
};

} // namespace

class TestViewBand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    // The band ends at the reached cell's centre, or 5 px inside its bottom-right corner: a band
    // not moved into the grid's coordinates would miss that corner by the grid's place in the
    // pane.
    void bandSelects_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("reachCell");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("corner");
        QTest::newRow("reaches b and c")
            << QStringList() << 1 << false << QStringList { "b.jpg", "c.jpg" } << false;
        QTest::newRow("a's corner")
            << QStringList() << 0 << false << QStringList { "a.jpg", "b.jpg", "c.jpg" } << true;
        QTest::newRow("reaches c only, b dropped")
            << QStringList { "b.jpg" } << 2 << false << QStringList { "c.jpg" } << false;
        QTest::newRow("ctrl flips b and c")
            << QStringList { "b.jpg" } << 1 << true << QStringList { "c.jpg" } << false;
        QTest::newRow("ctrl keeps a")
            << QStringList { "a.jpg" } << 2 << true << QStringList { "a.jpg", "c.jpg" } << false;
    }

    void bandSelects()
    {
        QFETCH(QStringList, before);
        QFETCH(int, reachCell);
        QFETCH(bool, ctrl);
        QFETCH(QStringList, after);
        QFETCH(bool, corner);
        BandWorld world;
        QVERIFY(world.ready);
        for (const QString &name : before) {
            PvFilesListWidget *cell = world.cellOf(world.folder.filePath(name));
            QTest::mouseClick(cell, Qt::LeftButton, Qt::ControlModifier, QPoint(40, 40));
        }
        QCOMPARE(world.selectedNames(), before);
        const QRect target = world.cells().at(reachCell)->geometry();
        const QPoint reach = corner ? target.bottomRight() - QPoint(5, 5) : target.center();
        world.drag(world.emptySpot(), reach, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(world.selectedNames(), after);

        // The band was drawn over the pane's rectangle between the two points, and is gone.
        PvMiddleWidget *middle = world.view->middleWidget();
        const QPoint from = world.content()->mapTo(middle, world.emptySpot());
        const QPoint to = world.content()->mapTo(middle, reach);
        QCOMPARE(world.bandSeen, QRect(from, to).normalized().adjusted(0, 0, 0, 0));
        QVERIFY(!world.band()->isVisible());
        QVERIFY(!world.view->isRubberBandActive());
    }

    // The band's rectangle reaches the grid moved by (-20, -54): the grid sits below the
    // toolbar, 20 from the pane's left.
    void gridSitsWhereTheBandIsMovedTo()
    {
        BandWorld world;
        QVERIFY(world.ready);
        QCOMPARE(world.grid()->mapTo(world.view->middleWidget(), QPoint(0, 0)), QPoint(20, 54));
    }

    void tinyBandSelectsNothing()
    {
        BandWorld world;
        QVERIFY(world.ready);
        // A band 4 x 4 whose corner lies on a cell would select it if it counted.
        const QRect c = world.cells().last()->geometry();
        const QPoint from = c.bottomRight() + QPoint(2, 2);
        world.drag(from, from - QPoint(3, 3), Qt::NoModifier);
        QVERIFY(world.bandSeen.isValid());
        QVERIFY(world.selectedNames().isEmpty());
        world.drag(from, from - QPoint(3, 30), Qt::NoModifier);
        QCOMPARE(world.selectedNames(), QStringList { "c.jpg" });
    }

    void noBandWhileAMenuShowsOrTheEmptyPage()
    {
        BandWorld world;
        QVERIFY(world.ready);
        PvMiddleWidget *middle = world.view->middleWidget();
        QVERIFY(!middle->selectionArea().isEmpty());
        QVERIFY(world.rightClick(world.folder.filePath("a.jpg")));
        QVERIFY(middle->selectionArea().isEmpty());
        world.drag(world.emptySpot(), world.cells().at(1)->geometry().center(), Qt::NoModifier);
        QVERIFY(!world.bandSeen.isValid());
        middle->pictureMenu()->hide();

        middle->onNoImage();
        QCOMPARE(middle->outerIndex(), int(PvMiddleWidget::OuterEmptyPage));
        QVERIFY(middle->selectionArea().isEmpty());
    }
};

QTEST_MAIN(TestViewBand)
#include "tst_viewband.moc"
