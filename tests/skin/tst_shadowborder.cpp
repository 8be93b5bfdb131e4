// Mouse events travel through the window system, so moves reach the border's mouse tracking.
#define QTEST_QPA_MOUSE_HANDLING

#include "StyleCanvas.h"
#include "platform/window/DesktopWindowing.h"
#include "skin/widgets/KShadowBorder.h"
#include "skin/widgets/SkinStyleOptionShadow.h"
#include "support/RecordingStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// A compositing desktop whose window manager records the resizes it is asked for.
class FakeWindowing : public platform::DesktopWindowing
{
public:
    bool canShowSideWindows() override { return sideWindows; }
    // Notes the request, reports success and leaves the window as it is. Tests can therefore check
    // who was to be resized and by which edges without the geometry changing under them.
    bool startSystemResize(QWindow *window, Qt::Edges edges) override
    {
        resizes.append({ window, edges });
        return true;
    }

    // Set this to false before the owner is shown to act as a desktop that can't show side
    // windows.
    bool sideWindows = true;
    QList<QPair<QWindow *, Qt::Edges>> resizes;
};

// A frameless owner window.
class Owner : public QWidget
{
public:
    Owner()
        : QWidget(nullptr, Qt::FramelessWindowHint)
    {
        // Without a frame, geometry() is the whole window, so the border's expected place follows
        // from it directly.
        setGeometry(150, 120, 200, 150);
    }
};

// The place the border should take around its owner: (150, 120) with 200 by 150, grown by 10,
// becomes (140, 110) with 220 by 170.
QRect grown(const QRect &rect, int width)
{
    return rect.adjusted(-width, -width, width, width);
}

} // namespace

class TestShadowBorder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void zones_data();
    void zones();
    void zoneCursorsAndEdges_data();
    void zoneCursorsAndEdges();
    void negativeWidthCountsAsZero();
    void followsTheOwner();
    void staysHiddenWithoutSideWindows();
    void optionAndPainting();
    void pressOnAZoneResizesTheOwner();
    void resizingOffChangesNothing();
    void doubleClickOnTheTopSpansTheScreenHeight();

private:
    StyleCanvas *m_canvas = nullptr;
};

void TestShadowBorder::initTestCase()
{
    m_canvas = new StyleCanvas;
    PhotoStyleHost::setCurrent(m_canvas);
    // The application takes ownership of the style, so the canvas must release it or it would be
    // deleted twice. The host is already current at this point, ready for lookups by the style.
    QApplication::setStyle(m_canvas->style.release());
}

void TestShadowBorder::cleanupTestCase()
{
    // The order matters: replacing the application style deletes the skin's style while its host
    // is still there, then the host is withdrawn, and the canvas goes last.
    QApplication::setStyle(QStringLiteral("Fusion"));
    PhotoStyleHost::setCurrent(nullptr);
    delete m_canvas;
}

void TestShadowBorder::zones_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("zone");
    QTest::newRow("corner") << QPoint(0, 0) << int(skin::KShadowBorder::TopLeft);
    // The band includes its inner line. With a width of 10 in a rectangle of 100 by 100, the point
    // (10, 10) is still a corner and row 88 still belongs to the bottom. The last pixel (99, 99)
    // falls outside and counts as Middle, which thus also means that no zone was hit.
    QTest::newRow("inner top-left corner") << QPoint(10, 10) << int(skin::KShadowBorder::TopLeft);
    QTest::newRow("top") << QPoint(50, 5) << int(skin::KShadowBorder::Top);
    QTest::newRow("top right") << QPoint(95, 5) << int(skin::KShadowBorder::TopRight);
    QTest::newRow("left") << QPoint(3, 50) << int(skin::KShadowBorder::Left);
    QTest::newRow("right") << QPoint(95, 50) << int(skin::KShadowBorder::Right);
    QTest::newRow("middle") << QPoint(50, 50) << int(skin::KShadowBorder::Middle);
    QTest::newRow("inner bottom line") << QPoint(50, 88) << int(skin::KShadowBorder::Bottom);
    QTest::newRow("bottom left") << QPoint(5, 95) << int(skin::KShadowBorder::BottomLeft);
    QTest::newRow("bottom right") << QPoint(95, 95) << int(skin::KShadowBorder::BottomRight);
    QTest::newRow("past the shrunk rectangle")
        << QPoint(99, 99) << int(skin::KShadowBorder::Middle);
}

void TestShadowBorder::zones()
{
    QFETCH(QPoint, point);
    QFETCH(int, zone);
    QCOMPARE(int(skin::KShadowBorder::zoneAt(point, QRect(0, 0, 100, 100), 10)), zone);
}

void TestShadowBorder::zoneCursorsAndEdges_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("edges");
    using B = skin::KShadowBorder;
    // Opposite corners share a diagonal cursor: top left and bottom right use SizeFDiag, the other
    // two SizeBDiag. Middle has the arrow and no edges, so there is nothing to resize by.
    QTest::newRow("top left") << int(B::TopLeft) << int(Qt::SizeFDiagCursor)
                              << int(Qt::TopEdge | Qt::LeftEdge);
    QTest::newRow("top") << int(B::Top) << int(Qt::SizeVerCursor) << int(Qt::TopEdge);
    QTest::newRow("top right") << int(B::TopRight) << int(Qt::SizeBDiagCursor)
                               << int(Qt::TopEdge | Qt::RightEdge);
    QTest::newRow("left") << int(B::Left) << int(Qt::SizeHorCursor) << int(Qt::LeftEdge);
    QTest::newRow("middle") << int(B::Middle) << int(Qt::ArrowCursor) << 0;
    QTest::newRow("right") << int(B::Right) << int(Qt::SizeHorCursor) << int(Qt::RightEdge);
    QTest::newRow("bottom left") << int(B::BottomLeft) << int(Qt::SizeBDiagCursor)
                                 << int(Qt::BottomEdge | Qt::LeftEdge);
    QTest::newRow("bottom") << int(B::Bottom) << int(Qt::SizeVerCursor) << int(Qt::BottomEdge);
    QTest::newRow("bottom right") << int(B::BottomRight) << int(Qt::SizeFDiagCursor)
                                  << int(Qt::BottomEdge | Qt::RightEdge);
}

void TestShadowBorder::zoneCursorsAndEdges()
{
    QFETCH(int, zone);
    QFETCH(int, cursor);
    QFETCH(int, edges);
    QCOMPARE(int(skin::KShadowBorder::zoneCursor(skin::KShadowBorder::Zone(zone))), cursor);
    QCOMPARE(int(skin::KShadowBorder::zoneEdges(skin::KShadowBorder::Zone(zone))), edges);
}

void TestShadowBorder::negativeWidthCountsAsZero()
{
    FakeWindowing windowing;
    // A border may be built without an owner; it then stays hidden. The flags checked below make
    // it a frameless tool window that doesn't take the focus, so using it leaves the keyboard with
    // the owner.
    skin::KShadowBorder border(nullptr, nullptr, true, -5, windowing);
    QCOMPARE(border.borderWidth(), 0);
    QVERIFY(border.isHidden());
    QVERIFY(border.property("BorderWidget").toBool());
    QVERIFY(border.windowFlags() & Qt::Tool);
    QVERIFY(border.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(border.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(border.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(border.focusPolicy(), Qt::NoFocus);
}

void TestShadowBorder::followsTheOwner()
{
    FakeWindowing windowing;
    Owner owner;
    skin::KShadowBorder border(&owner, nullptr, false, 10, windowing);
    owner.show();
    // Shown from the next round of the event loop, after the owner.
    QVERIFY(border.isHidden());
    QTRY_VERIFY(border.isVisible());
    QCOMPARE(border.geometry(), grown(owner.geometry(), 10));

    owner.move(60, 70);
    // Compared without waiting, so the border has to follow within the move itself. The owner at
    // (60, 70) puts it at (50, 60), still 220 by 170; the resize below makes it 280 by 200.
    QCOMPARE(border.geometry(), grown(owner.geometry(), 10));
    owner.resize(260, 180);
    QCOMPARE(border.geometry(), grown(owner.geometry(), 10));

    owner.showMaximized();
    QTRY_VERIFY(owner.isMaximized());
    // Maximized and full-screen owners get no border, and returning to normal brings it back at
    // the right place.
    QVERIFY(border.isHidden());
    owner.showNormal();
    QTRY_VERIFY(border.isVisible());
    QCOMPARE(border.geometry(), grown(owner.geometry(), 10));

    owner.showFullScreen();
    QTRY_VERIFY(border.isHidden());
    owner.showNormal();
    QTRY_VERIFY(border.isVisible());

    owner.hide();
    QVERIFY(border.isHidden());
}

void TestShadowBorder::staysHiddenWithoutSideWindows()
{
    FakeWindowing windowing;
    windowing.sideWindows = false;
    Owner owner;
    skin::KShadowBorder border(&owner, nullptr, false, 10, windowing);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // The wait has given a deferred show its chance, and a direct request to synchronise must not
    // bring the border up either.
    border.syncGeometry(false);
    QVERIFY(border.isHidden());
}

void TestShadowBorder::optionAndPainting()
{
    FakeWindowing windowing;
    Owner owner;
    skin::KShadowBorder border(&owner, nullptr, false, 10, windowing);
    owner.show();
    QTRY_VERIFY(border.isVisible());

    SkinStyleOptionShadow option;
    border.initShadowOption(&option);
    // The owner's rectangle is given in the border's coordinates, so it starts at the border
    // width, (10, 10), wherever the window is on the screen.
    QCOMPARE(option.ownerRect, QRect(10, 10, 200, 150));
    QCOMPARE(option.shadowWidth, 10);
    QCOMPARE(option.opacity, 1.0);
    QCOMPARE(option.rect, border.rect());
    QVERIFY(option.shadowEnabled);
    QVERIFY(!option.twoToneFrame);
    QVERIFY(!option.plainFrame);
    QCOMPARE(option.type, int(QStyleOption::SO_CustomBase) + 1);
    QCOMPARE(option.version, 1);

    // The application style paints the band and leaves the owner's place clear.
    const QImage shadow = border.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The border is 220 by 170 here. Column 5 lies in the left band, row 163 in the bottom band of
    // rows 160 to 169, and (110, 85) in the middle of the owner's place.
    QVERIFY(shadow.pixelColor(5, 80).alpha() > 0);
    QVERIFY(shadow.pixelColor(100, 163).alpha() > 0);
    QCOMPARE(shadow.pixelColor(110, 85).alpha(), 0);

    RecordingStyle recorder;
    border.setStyle(&recorder);
    border.grab();
    QVERIFY(recorder.primitives.contains(0x0F000001u));
    // A widget doesn't own the style set on it. The recorder is declared after the border and
    // destroyed before it, so the border has to let go of it first.
    border.setStyle(nullptr);
}

void TestShadowBorder::pressOnAZoneResizesTheOwner()
{
    FakeWindowing windowing;
    Owner owner;
    skin::KShadowBorder border(&owner, nullptr, true, 10, windowing);
    owner.show();
    QTRY_VERIFY(border.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&border));

    // Hovering comes before the press, as it does for a user, and already has to show the cursor
    // of the corner that the press will resize by.
    QTest::mouseMove(&border, QPoint(3, 3));
    QCOMPARE(border.cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mousePress(&border, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&border, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(windowing.resizes.size(), 1);
    // The request must name the owner's window, not the border's, since the border merely follows
    // the owner.
    QCOMPARE(windowing.resizes.first().first, owner.windowHandle());
    QCOMPARE(windowing.resizes.first().second, Qt::TopEdge | Qt::LeftEdge);

    // With a border width of 220 this is column 216, in the right band of columns 210 to 219, and
    // row 80 keeps clear of the corners.
    QTest::mouseMove(&border, QPoint(border.width() - 4, 80));
    QCOMPARE(border.cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(&border, Qt::LeftButton, Qt::NoModifier, QPoint(border.width() - 4, 80));
    QTest::mouseRelease(&border, Qt::LeftButton, Qt::NoModifier, QPoint(border.width() - 4, 80));
    QCOMPARE(windowing.resizes.size(), 2);
    QCOMPARE(windowing.resizes.last().second, Qt::Edges(Qt::RightEdge));

    // A right press resizes nothing.
    QTest::mousePress(&border, Qt::RightButton, Qt::NoModifier, QPoint(border.width() - 4, 80));
    QTest::mouseRelease(&border, Qt::RightButton, Qt::NoModifier, QPoint(border.width() - 4, 80));
    QCOMPARE(windowing.resizes.size(), 2);
}

void TestShadowBorder::resizingOffChangesNothing()
{
    FakeWindowing windowing;
    Owner owner;
    // The third argument, true in the tests that expect resizing, is false here. The same corner
    // and press that start a resize there must leave cursor, zone and request list untouched.
    skin::KShadowBorder border(&owner, nullptr, false, 10, windowing);
    owner.show();
    QTRY_VERIFY(border.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&border));
    const Qt::CursorShape before = border.cursor().shape();
    QTest::mouseMove(&border, QPoint(3, 3));
    QCOMPARE(border.cursor().shape(), before);
    QCOMPARE(int(border.hitZone()), int(skin::KShadowBorder::Middle));
    QTest::mousePress(&border, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&border, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QVERIFY(windowing.resizes.isEmpty());
}

void TestShadowBorder::doubleClickOnTheTopSpansTheScreenHeight()
{
    FakeWindowing windowing;
    Owner owner;
    skin::KShadowBorder border(&owner, nullptr, true, 10, windowing);
    owner.show();
    QTRY_VERIFY(border.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&border));
    const QRect before = owner.geometry();
    QTest::mouseMove(&border, QPoint(100, 4));
    // A simulated double click includes ordinary presses as well, and these may ask for a resize.
    // FakeWindowing leaves the geometry alone, so the change checked below comes from the double
    // click.
    QTest::mouseDClick(&border, Qt::LeftButton, Qt::NoModifier, QPoint(100, 4));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Position and width across the screen stay as they were; top and height come from the
    // available area, which leaves out panels and taskbars.
    QCOMPARE(owner.geometry(),
             QRect(before.x(), available.top(), before.width(), available.height()));
    // The border has to end up around the stretched owner too, though it may need a few rounds of
    // the event loop to get there.
    QTRY_COMPARE(border.geometry(), grown(owner.geometry(), 10));
}

QTEST_MAIN(TestShadowBorder)
#include "tst_shadowborder.moc"
