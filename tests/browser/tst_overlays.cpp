/*
 * Puts three overlay widgets over ordinary windows and checks their texts, signals, geometry and
 * painted pixels: a tip with a cancel link, a selection band and a hint bubble. One canvas, made
 * before the first test and deleted after the last, supplies the application style and the root
 * object that the band and the bubble are built with. Pixel checks grab a widget into an image and
 * compare single points, or compare whole images with one taken while the widget was empty. The
 * scale override is shared by the whole process, so it is put back after each test.
 */
#include "browser/overlays/PvButtonTipsWidget.h"
#include "browser/overlays/PvLumigridTip.h"
#include "browser/overlays/PvPaintRectWidget.h"
#include "image/tips/ImageTip.h"
#include "image/tips/TipAnimationManager.h"
#include "skin/widgets/KSkinResourceLoader.h"
#include "skin/widgets/PvPhotoTipsLabel.h"
#include "tests/skin/StyleCanvas.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Compares all four channels, alpha included, one by one. With the default tolerance an expected
// alpha of 153 accepts 150 to 156, which absorbs rounding from blending.
bool near(const QColor &colour, const QColor &expected, int tolerance = 3)
{
    return qAbs(colour.red() - expected.red()) <= tolerance
        && qAbs(colour.green() - expected.green()) <= tolerance
        && qAbs(colour.blue() - expected.blue()) <= tolerance
        && qAbs(colour.alpha() - expected.alpha()) <= tolerance;
}

// grab() paints the widget and its children into a pixmap and ignores the widget's mask, which is
// why the tests query masks separately. The fixed format gives pixelColor() straight, not
// premultiplied, colours and lets two grabs be compared as whole images.
QImage pictureOf(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestOverlays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void cancellingThePasteTip();
    void cancellingTheKeyedTip();
    void tipComesBackOverItsParent();
    void tipIsADarkRoundedBox();

    void selectionRect();
    void bandFrame_data();
    void bandFrame();

    void bubbleReplacesAndFadesItsHint();
    void bubbleFollowsTheView();

private:
    // Finds the link by its type alone: without a name, findChild returns the first child of that
    // class.
    PvPhotoTipsLabel *cancelLink(PvButtonTipsWidget &tip) const
    {
        return tip.findChild<PvPhotoTipsLabel *>();
    }

    // Created in initTestCase() and deleted in cleanupTestCase(). Widgets built on its root are
    // locals of the tests, so they are gone before it is.
    StyleCanvas *m_canvas = nullptr;
    skin::KSkinResourceLoader m_pictures { QString(), 1.99 };
};

void TestOverlays::initTestCase()
{
    // The canvas becomes the current style host before its style is installed. QApplication takes
    // ownership of the style, so the canvas has to release it or it would be deleted twice.
    m_canvas = new StyleCanvas;
    PhotoStyleHost::setCurrent(m_canvas);
    QApplication::setStyle(m_canvas->style.release());
}

void TestOverlays::cleanupTestCase()
{
    // The teardown order matters. Installing another style makes QApplication delete the canvas's
    // style, and clearing the current host leaves no pointer to the canvas when it is deleted.
    QApplication::setStyle(QStringLiteral("Fusion"));
    PhotoStyleHost::setCurrent(nullptr);
    delete m_canvas;
}

void TestOverlays::cleanup()
{
    // Runs after each data row as well and also after a failed check, so the scale of 2 set in
    // bandFrame() does not reach the sizes and pixels that later tests expect.
    setDpiScaleFactorOverride(1.0);
}

void TestOverlays::cancellingThePasteTip()
{
    QWidget window;
    window.resize(500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PvButtonTipsWidget tip(&window);
    // The flag picks the text, "pasting" for true and "deleting" for false, and comes back as the
    // argument of cancel(bool).
    tip.setOperation(true);
    QCOMPARE(tip.textLabel()->text(), QStringLiteral("pasting"));
    QCOMPARE(tip.textLabel()->objectName(), QStringLiteral("PvPaintRectWidget_TextLabel"));
    tip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    // cancel is overloaded, so qOverload picks the signal to watch. Both are watched to prove that
    // a click sends one and not the other.
    QSignalSpy byFlag(&tip, qOverload<bool>(&PvButtonTipsWidget::cancel));
    QSignalSpy byKey(&tip, qOverload<const QString &>(&PvButtonTipsWidget::cancel));
    QCOMPARE(cancelLink(tip)->text(), QStringLiteral("cancle"));
    QTest::mouseClick(cancelLink(tip), Qt::LeftButton);
    QVERIFY(tip.isHidden());
    QCOMPARE(byFlag.count(), 1);
    QCOMPARE(byFlag.first().first().toBool(), true);
    QCOMPARE(byKey.count(), 0);

    // The click has hidden the tip, so it is shown again below. The spies keep counting, and the
    // second click therefore makes two entries, with the new flag in the last one.
    tip.setOperation(false);
    QCOMPARE(tip.textLabel()->text(), QStringLiteral("deleting"));
    tip.show();
    QTest::mouseClick(cancelLink(tip), Qt::LeftButton);
    QCOMPARE(byFlag.count(), 2);
    QCOMPARE(byFlag.last().first().toBool(), false);
}

void TestOverlays::cancellingTheKeyedTip()
{
    QWidget window;
    window.resize(500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PvButtonTipsWidget tip(&window);
    tip.setOperation(true);
    // The key takes over from the operation set just before: the text is replaced, and the click
    // reports the key through the string signal while the bool signal stays silent.
    tip.setWaitingKey(QStringLiteral("cloudphotos_load"), QStringLiteral("Cloud image loading"));
    QCOMPARE(tip.textLabel()->text(), QStringLiteral("Cloud image loading"));
    tip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    QSignalSpy byFlag(&tip, qOverload<bool>(&PvButtonTipsWidget::cancel));
    QSignalSpy byKey(&tip, qOverload<const QString &>(&PvButtonTipsWidget::cancel));
    QTest::mouseClick(cancelLink(tip), Qt::LeftButton);
    QCOMPARE(byKey.count(), 1);
    QCOMPARE(byKey.first().first().toString(), QStringLiteral("cloudphotos_load"));
    QCOMPARE(byFlag.count(), 0);
}

void TestOverlays::tipComesBackOverItsParent()
{
    QWidget window;
    window.setGeometry(50, 60, 500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PvButtonTipsWidget tip(&window);
    tip.setOperation(true);
    tip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    // The tip's position is in screen coordinates, so the parent's corner is mapped to the screen
    // first. With a height of 36 the tip starts (400 - 36) / 2 = 182 pixels below that corner.
    const QPoint corner = window.mapToGlobal(QPoint(0, 0));
    const QPoint centred(corner.x() + (500 - tip.width()) / 2,
                         corner.y() + (400 - tip.height()) / 2);
    QCOMPARE(tip.pos(), centred);
    QCOMPARE(tip.height(), 36);

    // Moving the tip away first means that only centring it again on show can bring it back.
    tip.move(centred + QPoint(120, 90));
    tip.hide();
    tip.show();
    QCOMPARE(tip.pos(), centred);
}

void TestOverlays::tipIsADarkRoundedBox()
{
    QWidget window;
    window.resize(500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PvButtonTipsWidget tip(&window);
    tip.setOperation(true);
    tip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    const QImage picture = pictureOf(tip);
    // The corner pixel lies outside the rounded outline and stays fully transparent. The next
    // sample, two pixels below the middle of the top edge, is inside the box: black at 153 of 255,
    // or 60 percent.
    QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
    QVERIFY(near(picture.pixelColor(tip.width() / 2, 2), QColor(0, 0, 0, 153)));
    // Without a compositor the window keeps to its rounded outline.
    QVERIFY(!tip.mask().contains(QPoint(0, 0)));
    QVERIFY(tip.mask().contains(QPoint(tip.width() / 2, tip.height() / 2)));
}

void TestOverlays::selectionRect()
{
    QWidget pane;
    PvPaintRectWidget band(m_canvas->root, &pane);
    QVERIFY(!band.selectionRect().isValid());
    QVERIFY(band.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(band.isWindow());
    band.addPoint(QPoint(10, 10));
    QVERIFY(!band.selectionRect().isValid());
    band.addPoint(QPoint(4, 20));
    // Both points belong to the rectangle, and its corners are sorted. From (10, 10) to (4, 20)
    // the left edge is 4, the width 10 - 4 + 1 = 7 and the height 20 - 10 + 1 = 11. The widget
    // takes the same size.
    QCOMPARE(band.selectionRect(), QRect(4, 10, 7, 11));
    QCOMPARE(band.size(), QSize(7, 11));
    // A third point moves the free corner; the anchor stays.
    band.addPoint(QPoint(30, 40));
    QCOMPARE(band.selectionRect(), QRect(10, 10, 21, 31));
    band.clearPoints();
    // Counted inclusively, two equal points would span one pixel, but they must count as no
    // selection and paint nothing.
    band.addPoint(QPoint(10, 10));
    band.addPoint(QPoint(10, 10));
    QVERIFY(!band.selectionRect().isValid());
    const QImage nothing = pictureOf(band);
    for (int y = 0; y < nothing.height(); ++y)
        for (int x = 0; x < nothing.width(); ++x)
            QCOMPARE(nothing.pixelColor(x, y).alpha(), 0);
}

// "line" is a coordinate on the frame line and "inside" one just past it. At scale 2 the insets 2
// and 1 add up to 3, where the line is sampled.
void TestOverlays::bandFrame_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("inside");
    QTest::newRow("scale 1: inset 1, no half step") << 1.0 << 1 << 2;
    QTest::newRow("scale 2: inset 2 and 1") << 2.0 << 3 << 5;
}

void TestOverlays::bandFrame()
{
    QFETCH(double, scale);
    QFETCH(int, line);
    QFETCH(int, inside);
    setDpiScaleFactorOverride(scale);
    QWidget pane;
    PvPaintRectWidget band(m_canvas->root, &pane);
    // The points span 60 by 40 pixels, both ends included, so (30, 20) is well inside, and 20 and
    // 30 are midway along the sides.
    band.addPoint(QPoint(0, 0));
    band.addPoint(QPoint(59, 39));
    band.show();
    QVERIFY(QTest::qWaitForWindowExposed(&band));
    const QImage picture = pictureOf(band);
    const QColor border(65, 127, 249, 255);
    const QColor fill(65, 127, 249, 26);
    QVERIFY(near(picture.pixelColor(line, 20), border));
    QVERIFY(near(picture.pixelColor(30, line), border));
    // The wider tolerance is needed because a colour stored premultiplied with an alpha of 26
    // loses precision: red 65 becomes 65 * 26 / 255, rounded to 7, and reads back as about 69.
    QVERIFY(near(picture.pixelColor(0, 20), fill, 8));
    QVERIFY(near(picture.pixelColor(inside, 20), fill, 8));
    QVERIFY(near(picture.pixelColor(30, 20), fill, 8));
    // Without a compositor only the frame line is left of the window.
    QVERIFY(band.mask().contains(QPoint(line, 20)));
    // The fill was found at this same point above only because grab() ignores the mask.
    QVERIFY(!band.mask().contains(QPoint(30, 20)));
}

void TestOverlays::bubbleReplacesAndFadesItsHint()
{
    QWidget window;
    window.resize(600, 400);
    auto *layout = new QVBoxLayout(&window);
    auto *view = new QWidget;
    layout->addWidget(view);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PvLumigridTip bubble(view, &window, m_canvas->root, m_pictures);
    QVERIFY(bubble.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Taken before any hint is shown; the later comparisons use it to tell whether something is
    // painted.
    const QImage empty = pictureOf(bubble);

    bubble.showTextTip(QStringLiteral("first hint"), true, 1000, 2000);
    QVERIFY(bubble.isVisible());
    bubble.showTextTip(QStringLiteral("Copied to the clipboard"), true, 1000, 2000);
    QCOMPARE(bubble.hint()->text(), QStringLiteral("Copied to the clipboard"));
    const QImage shown = pictureOf(bubble);
    QVERIFY(shown != empty);
    const QRect box = bubble.hint()->tipRect();
    QVERIFY(
        near(shown.pixelColor(box.left() + 4, box.center().y()), m_canvas->root.zqToast()->bg()));

    // The fader's ticks take the hint away; the bubble stays, empty.
    TipAnimationManager *fader = bubble.hint()->animation();
    // The ticks are called by hand, so the test does not wait for the display times passed above.
    // The limit of 40 turns a fader that never stops its timer into a failed check.
    for (int tick = 0; tick < 40 && fader->timer().isActive(); ++tick)
        fader->onTimeOut();
    QVERIFY(!fader->timer().isActive());
    QCOMPARE(pictureOf(bubble), empty);
    QVERIFY(bubble.isVisible());

    bubble.showTip(5, QStringLiteral("Desktop shortcut added"), true, 1500, 500);
    QVERIFY(pictureOf(bubble) != empty);
    // Unlike the fade above, this takes the hint away at once, without any ticks.
    bubble.clearTip();
    QVERIFY(!bubble.hint()->isShowing());
    QCOMPARE(pictureOf(bubble), empty);
}

void TestOverlays::bubbleFollowsTheView()
{
    QWidget window;
    window.setGeometry(40, 40, 600, 400);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 30, 20, 10);
    auto *view = new QWidget;
    layout->addWidget(view);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PvLumigridTip bubble(view, &window, m_canvas->root, m_pictures);
    // Evaluated anew on each call, from the view's current place in the window. With the margins
    // above, the view starts at (20, 30) with a size of 560 by 360, so the bubble is expected at
    // (20, -30) with that size.
    const auto placed
        = [view] { return QRect(view->x(), view->y() - 60, view->width(), view->height()); };
    QCOMPARE(bubble.geometry(), placed());

    window.resize(700, 500);
    // The margins leave 700 - 40 = 660 by 500 - 40 = 460. The layout may apply the new size only
    // once events are processed, so the check is retried.
    QTRY_COMPARE(view->size(), QSize(660, 460));
    QCOMPARE(bubble.geometry(), placed());
    // Moving the window does not change the view's place inside it, so the bubble must keep its
    // coordinates relative to the window.
    window.move(90, 80);
    QCOMPARE(bubble.geometry(), placed());
}

QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
