/*
 * Checks window placement and frame geometry as plain arithmetic on rectangles, with no window
 * shown. Most tests are tables: a _data function lists the rows and the function of the same name
 * runs once for each. Placement rows start from one made-up desktop of two screens, and the frame
 * rows give their own host, window or work area. QRect's right() and bottom() are one less than x
 * + width and y + height, which matters in the edge cases.
 */
#include "app/frame/FrameGeometry.h"
#include "app/window/WindowPlacement.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QRect>)

namespace {
// One 1920x1080 screen whose work area leaves a 40-pixel taskbar at the bottom.
WindowPlacement::Input desktop(const QRect &saved)
{
    WindowPlacement::Input input;
    input.saved = saved;
    input.defaultScreen = QRect(0, 0, 1920, 1080);
    input.availableArea = QRect(0, 0, 1920, 1040);
    // The second screen stands to the right, so the virtual desktop is 1920 + 1280 = 3200 wide and
    // as tall as the taller screen, 1080.
    input.screens = { input.defaultScreen, QRect(1920, 0, 1280, 1024) };
    input.virtualScreen = QSize(3200, 1080);
    input.cascadeStep = 30;
    return input;
}
} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void placesFromSavedGeometry_data();
    void placesFromSavedGeometry();
    void cascadesFromLastWindow_data();
    void cascadesFromLastWindow();
    void resizeBandHitTest_data();
    void resizeBandHitTest();
    void edgeBandCue();
    void autoHideTaskbarGivesUpOnePixel_data();
    void autoHideTaskbarGivesUpOnePixel();
};

void WindowPlacementTest::placesFromSavedGeometry_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("larger than the work area: the work area")
        << QRect(100, 100, 2000, 900) << QRect(0, 0, 1920, 1040);
    // One pixel over the 1040 of the work area is enough, and the whole area is taken, not just
    // its height.
    QTest::newRow("taller than the work area")
        << QRect(100, 100, 800, 1041) << QRect(0, 0, 1920, 1040);
    // Centring uses the work area and not the screen: (1920 - 800) / 2 = 560 and (1040 - 600) / 2
    // = 220. A saved corner of (0,0) counts as no position.
    QTest::newRow("at (0,0): centred") << QRect(0, 0, 800, 600) << QRect(560, 220, 800, 600);
    QTest::newRow("on screen: kept") << QRect(300, 200, 800, 600) << QRect(300, 200, 800, 600);
    QTest::newRow("on the second screen: kept")
        << QRect(2000, 100, 800, 600) << QRect(2000, 100, 800, 600);
    // The window covers -300..499 by -200..399, so only its bottom-right corner is on a screen,
    // and that suffices.
    QTest::newRow("top-left off, a corner on the default screen: kept")
        << QRect(-300, -200, 800, 600) << QRect(-300, -200, 800, 600);
    QTest::newRow("all corners off every screen: centred")
        << QRect(-3000, -2000, 800, 600) << QRect(560, 220, 800, 600);
    QTest::newRow("below every screen: centred")
        << QRect(100, 5000, 800, 600) << QRect(560, 220, 800, 600);
}

void WindowPlacementTest::placesFromSavedGeometry()
{
    QFETCH(QRect, saved);
    QFETCH(QRect, expected);
    QCOMPARE(WindowPlacement::place(desktop(saved)), expected);
}

void WindowPlacementTest::cascadesFromLastWindow_data()
{
    QTest::addColumn<QRect>("last");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("steps down and right") << QRect(100, 80, 800, 600) << QPoint(130, 110);
    // The step gives x 2830, still on the desktop, but the window would end at 3630, past 3200.
    // Only x goes back to 0; y steps on to 110.
    QTest::newRow("beyond the desktop's right: back to x 0")
        << QRect(2800, 80, 800, 600) << QPoint(0, 110);
    // Likewise for y: 730 + 600 = 1330 is past 1080, while x still steps to 130.
    QTest::newRow("beyond the desktop's bottom: back to y 0")
        << QRect(100, 700, 800, 600) << QPoint(130, 0);
}

void WindowPlacementTest::cascadesFromLastWindow()
{
    QFETCH(QRect, last);
    QFETCH(QPoint, expected);
    // The saved place is valid and would be kept on its own, so the expected corners show that the
    // last window takes precedence over it.
    WindowPlacement::Input input = desktop(QRect(300, 200, 800, 600));
    input.cascadeFrom = last;
    QCOMPARE(WindowPlacement::place(input), QRect(expected, QSize(800, 600)));
}

void WindowPlacementTest::resizeBandHitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("expected");
    // Host 100..599 x 100..499, band 8, corner zone 16.
    QTest::newRow("3 px left of the edge near the top")
        << QPoint(97, 110) << int(FrameGeometry::HitTopLeft);
    // The same distance from the edge as the row before, but y 300 is far from both corner zones,
    // so it is a plain side.
    QTest::newRow("3 px left of the middle") << QPoint(97, 300) << int(FrameGeometry::HitLeft);
    // 590 is 9 px from the right edge at 599, within the corner zone of 16.
    QTest::newRow("above, near the right corner")
        << QPoint(590, 95) << int(FrameGeometry::HitTopRight);
    QTest::newRow("above the middle") << QPoint(300, 95) << int(FrameGeometry::HitTop);
    QTest::newRow("right of the middle") << QPoint(603, 300) << int(FrameGeometry::HitRight);
    QTest::newRow("below the middle") << QPoint(300, 505) << int(FrameGeometry::HitBottom);
    QTest::newRow("below, near the left") << QPoint(105, 505) << int(FrameGeometry::HitBottomLeft);
    QTest::newRow("outside the bottom-right corner")
        << QPoint(604, 504) << int(FrameGeometry::HitBottomRight);
    // The band lies outside the host, so a point inside it gets the transparent code.
    QTest::newRow("inside the window") << QPoint(300, 300) << int(FrameGeometry::HitTransparent);
    // 20 px left of the host, more than the band's 8.
    QTest::newRow("beyond the band") << QPoint(80, 300) << int(FrameGeometry::HitTransparent);
}

void WindowPlacementTest::resizeBandHitTest()
{
    QFETCH(QPoint, point);
    QFETCH(int, expected);
    const QRect host(100, 100, 500, 400);
    const int code = FrameGeometry::resizeBandHitTest(point, host, 8);
    QCOMPARE(code, expected);
    // Every code but the transparent one must map to at least one edge.
    QCOMPARE(bool(FrameGeometry::edgesForHitCode(code)), expected != FrameGeometry::HitTransparent);
}

void WindowPlacementTest::edgeBandCue()
{
    const QRect window(0, 0, 500, 400);
    // Unlike the resize band, this band is measured inwards: x 3 is inside the left edge, and y
    // 395 is 4 px from the last row, 399.
    QVERIFY(FrameGeometry::isNearEdge(QPoint(3, 200), window, 8));
    QVERIFY(FrameGeometry::isNearEdge(QPoint(250, 395), window, 8));
    QVERIFY(!FrameGeometry::isNearEdge(QPoint(250, 200), window, 8));
    QCOMPARE(FrameGeometry::edgesForHitCode(FrameGeometry::HitTopLeft),
             Qt::Edges(Qt::TopEdge | Qt::LeftEdge));
}

// A maximised window over the full edge would keep a hidden taskbar from sliding back in, so one
// pixel is given up on the taskbar's side.
void WindowPlacementTest::autoHideTaskbarGivesUpOnePixel_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<QRect>("taskbar");
    QTest::addColumn<QRect>("expected");
    const QRect work(0, 0, 1920, 1080);
    QTest::newRow("not hiding: the whole work area") << false << QRect(0, 1040, 1920, 40) << work;
    QTest::newRow("bottom") << true << QRect(0, 1040, 1920, 40) << QRect(0, 0, 1920, 1079);
    // The bar is shorter than the screen's 1080, so the side has to be told without it spanning
    // the whole edge. Left and top move the origin by one as well as shrinking the size.
    QTest::newRow("left") << true << QRect(0, 0, 60, 1000) << QRect(1, 0, 1919, 1080);
    QTest::newRow("right") << true << QRect(1860, 0, 60, 1000) << QRect(0, 0, 1919, 1080);
    QTest::newRow("top") << true << QRect(100, 0, 1000, 40) << QRect(0, 1, 1920, 1079);
    // With hiding on but an empty taskbar rectangle, the pixel is taken from the left.
    QTest::newRow("no taskbar found") << true << QRect() << QRect(1, 0, 1919, 1080);
}

void WindowPlacementTest::autoHideTaskbarGivesUpOnePixel()
{
    QFETCH(bool, autoHide);
    QFETCH(QRect, taskbar);
    QFETCH(QRect, expected);
    QCOMPARE(FrameGeometry::maximizedWorkArea(QRect(0, 0, 1920, 1080), autoHide, taskbar),
             expected);
}

// A core application is enough, as rectangles and points need no display.
QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "tst_windowplacement.moc"
