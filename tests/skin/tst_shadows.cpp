/*
 * Paints the style's shadow and menu primitives into off-screen images and judges them by the
 * colour and alpha of chosen pixels. Helper functions build a shadow option from known gradients,
 * paintShadow() sends it through the style, and anyPainted() tells whether an area received paint.
 * The canvas holding the style is rebuilt for each test row, so no row depends on the one before.
 * The data functions pick sizes and opacities around the limits at which a band is left out. Two
 * tests bypass the style and call gradientColorAt() and drawShadowSide() directly.
 */
#include "StyleCanvas.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/style/SoftShadowPainter.h"
#include "skin/widgets/KMenu.h"
#include "skin/widgets/SkinStyleOptionMenuItem.h"
#include "skin/widgets/SkinStyleOptionShadow.h"

#include <QTest>

namespace {

// Position 0 is fully transparent and position 1 carries the given alpha, so a band painted with
// it fades out completely towards one edge.
QLinearGradient fadingSide(int alpha)
{
    QLinearGradient gradient;
    gradient.setColorAt(0, QColor(0, 0, 0, 0));
    gradient.setColorAt(1, QColor(20, 30, 40, alpha));
    return gradient;
}

// Both stops have the same colour, so the alpha is uniform and a test may probe any pixel the
// corner gradient covers. ObjectBoundingMode makes the centre and radius of 0.5 fractions of the
// filled shape instead of pixels.
QRadialGradient fadingCorner(int alpha)
{
    QRadialGradient gradient(0.5, 0.5, 0.5);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(20, 30, 40, alpha));
    gradient.setColorAt(1, QColor(20, 30, 40, alpha));
    return gradient;
}

SkinStyleOptionShadow shadowOption(const QSize &size, int width, double opacity)
{
    SkinStyleOptionShadow option;
    option.rect = QRect(QPoint(), size);
    option.shadowWidth = width;
    option.opacity = opacity;
    option.shadowEnabled = true;
    option.left = option.top = option.right = option.bottom = fadingSide(66);
    option.topLeft = option.topRight = option.bottomLeft = option.bottomRight = fadingCorner(66);
    return option;
}

// QRect's bottom() and right() are inclusive, hence the <= in both loops. An empty area runs no
// iteration and counts as unpainted, so a caller must pass a real area for a negative result to
// mean something. The area has to lie inside the image.
bool anyPainted(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y).alpha() != 0)
                return true;
        }
    }
    return false;
}

} // namespace

class TestShadows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gradientColorAt_data();
    void gradientColorAt();
    void menuPanelAndFrameColours_data();
    void menuPanelAndFrameColours();
    void sideBandsNeedTheirEndLengths_data();
    void sideBandsNeedTheirEndLengths();
    void opacityScalesEveryAlpha_data();
    void opacityScalesEveryAlpha();
    void noShadowWithoutFlagOrWidth_data();
    void noShadowWithoutFlagOrWidth();
    void bandOfThicknessZeroDrawsNothing();

private:
    QImage paintShadow(const SkinStyleOptionShadow &option) const;

    std::unique_ptr<StyleCanvas> m_canvas;
};

void TestShadows::init()
{
    m_canvas = std::make_unique<StyleCanvas>();
}

void TestShadows::cleanup()
{
    m_canvas.reset();
}

// The image has the size of the option's rectangle, which starts at the origin, so image
// coordinates equal option coordinates.
QImage TestShadows::paintShadow(const SkinStyleOptionShadow &option) const
{
    return StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        m_canvas->style->drawPrimitive(PhotoStyleElement::PE_ShadowBorder, &option, painter);
    });
}

void TestShadows::gradientColorAt_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<QColor>("colour");

    // Stops: 0 red with alpha 0, 1 blue with alpha 66.
    QTest::newRow("before the first stop") << -0.5 << QColor(255, 0, 0, 0);
    QTest::newRow("at the first stop") << 0.0 << QColor(255, 0, 0, 0);
    QTest::newRow("halfway: later colour, alpha between") << 0.5 << QColor(0, 0, 255, 33);
    // A quarter of 66 is 16.5, and the expected 16 pins truncation as opposed to rounding.
    QTest::newRow("a quarter of the way, truncated") << 0.25 << QColor(0, 0, 255, 16);
    QTest::newRow("at the last stop") << 1.0 << QColor(0, 0, 255, 66);
    QTest::newRow("after the last stop") << 1.5 << QColor(0, 0, 255, 66);
}

void TestShadows::gradientColorAt()
{
    QFETCH(double, position);
    QFETCH(QColor, colour);
    QLinearGradient gradient;
    gradient.setColorAt(0, QColor(255, 0, 0, 0));
    gradient.setColorAt(1, QColor(0, 0, 255, 66));
    // The leading :: is required: inside the class the plain name finds the test slot, which hides
    // the free function.
    QCOMPARE(::gradientColorAt(gradient, position), colour);
}

void TestShadows::menuPanelAndFrameColours_data()
{
    QTest::addColumn<bool>("skinned");
    QTest::addColumn<QColor>("panel");
    QTest::addColumn<QColor>("frame");
    QTest::newRow("no skin option") << false << QColor(Qt::white) << QColor(0xbf, 0xbf, 0xbf);
    QTest::newRow("menu skin option") << true << QColor(30, 60, 90) << QColor(200, 100, 50);
}

void TestShadows::menuPanelAndFrameColours()
{
    QFETCH(bool, skinned);
    QFETCH(QColor, panel);
    QFETCH(QColor, frame);
    SkinStyleOptionMenuItem option;
    option.rect = QRect(0, 0, 120, 80);
    // Without a skin option the primitives must fall back to the fixed white and grey of the first
    // row. With one, the row's own colours are written into it before painting.
    if (skinned) {
        option.skinOption = m_canvas->root.zqMenu();
        option.skinOption->setBg(panel);
        option.skinOption->setFrame(frame);
    }
    // A skin menu's panel width (8) leaves room outside the panel to probe.
    skin::KMenu menu(true);
    const int p = m_canvas->style->pixelMetric(QStyle::PM_MenuPanelWidth, &option, &menu);
    QCOMPARE(p, 8);
    const QImage panelImage = StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        m_canvas->style->drawPrimitive(PhotoStyleElement::PE_SkinMenuPanel, &option, painter,
                                       &menu);
    });
    QCOMPARE(panelImage.pixelColor(60, 40), panel);
    // With p = 8 this is pixel (14, 8), in the topmost row of the panel. The pixel directly above
    // it, (14, 7), must stay transparent, which pins the panel's upper edge.
    QCOMPARE(panelImage.pixelColor(p + 6, p), panel);
    QCOMPARE(panelImage.pixelColor(p + 6, p - 1).alpha(), 0);
    const QImage frameImage = StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        painter->setRenderHint(QPainter::Antialiasing);
        m_canvas->style->drawPrimitive(PhotoStyleElement::PE_SkinMenuFrame, &option, painter,
                                       &menu);
    });
    const QColor edge = frameImage.pixelColor(p, 40);
    QVERIFY(edge.alpha() > 0);
    // A one-pixel pen across a pixel boundary covers half of it: allow for the rounding of the
    // partly covered pixel.
    QVERIFY(qAbs(edge.red() - frame.red()) <= 2 && qAbs(edge.green() - frame.green()) <= 2
            && qAbs(edge.blue() - frame.blue()) <= 2);
    // The frame primitive draws an outline only, so the centre that the panel filled stays
    // transparent here.
    QCOMPARE(frameImage.pixelColor(60, 40).alpha(), 0);
}

void TestShadows::sideBandsNeedTheirEndLengths_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sides");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");

    // Shadow width 10: the side bands are H - 11 long and need 30; top W - 11, bottom W - 11
    // with an end length of 15.
    QTest::newRow("roomy") << QSize(200, 200) << true << true << true;
    // 40 - 11 = 29 falls one short of the 30 that the side bands need, while 41 in the next row
    // gives exactly 30, so the limit itself still draws.
    QTest::newRow("lower than w + 31") << QSize(200, 40) << false << true << true;
    QTest::newRow("exactly w + 31 high") << QSize(200, 41) << true << true << true;
    QTest::newRow("narrower than w + 31") << QSize(40, 200) << true << false << true;
    // 25 - 11 = 14 is below both 30 and 15, so top and bottom both vanish. At width 40 the length
    // is 29, enough for the bottom band but not for the top one.
    QTest::newRow("narrower than w + 16") << QSize(25, 200) << true << false << false;
}

void TestShadows::sideBandsNeedTheirEndLengths()
{
    QFETCH(QSize, size);
    QFETCH(bool, sides);
    QFETCH(bool, top);
    QFETCH(bool, bottom);
    const QImage image = paintShadow(shadowOption(size, 10, 1.0));
    const int w = 10;
    // The midpoints keep the probes clear of the 10-pixel corner squares, which would otherwise
    // hide a missing band. Even at width 25, column 12 lies between the corners, in columns 10 to
    // 14.
    const int midY = size.height() / 2;
    const int midX = size.width() / 2;
    QCOMPARE(anyPainted(image, QRect(1, midY, w - 1, 1)), sides);
    QCOMPARE(anyPainted(image, QRect(size.width() - w, midY, w - 1, 1)), sides);
    QCOMPARE(anyPainted(image, QRect(midX, 1, 1, w - 1)), top);
    QCOMPARE(anyPainted(image, QRect(midX, size.height() - w, 1, w)), bottom);
    // The window itself is never shaded.
    QVERIFY(!anyPainted(image, QRect(w, w, size.width() - 2 * w, size.height() - 2 * w)));
}

void TestShadows::opacityScalesEveryAlpha_data()
{
    QTest::addColumn<double>("opacity");
    QTest::addColumn<int>("alpha");
    QTest::newRow("full") << 1.0 << 66;
    QTest::newRow("half") << 0.5 << 33;
    QTest::newRow("none") << 0.0 << 0;
}

void TestShadows::opacityScalesEveryAlpha()
{
    QFETCH(double, opacity);
    QFETCH(int, alpha);
    const QImage image = paintShadow(shadowOption(QSize(200, 200), 10, opacity));
    // The outermost line of the top band (position 1) and the inside of a corner square.
    QVERIFY(qAbs(image.pixelColor(100, 1).alpha() - alpha) <= 1);
    // The tolerance of 1 absorbs rounding in the alpha arithmetic. At opacity 0 that would let a
    // faint trace through, so the whole image is then searched for paint as well.
    QVERIFY(qAbs(image.pixelColor(5, 5).alpha() - alpha) <= 1);
    if (opacity == 0.0)
        QVERIFY(!anyPainted(image, image.rect()));
}

void TestShadows::noShadowWithoutFlagOrWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("flag cleared") << 10 << false;
    QTest::newRow("width 0") << 0 << true;
    QTest::newRow("negative width") << -4 << true;
}

void TestShadows::noShadowWithoutFlagOrWidth()
{
    QFETCH(int, width);
    QFETCH(bool, enabled);
    SkinStyleOptionShadow option = shadowOption(QSize(200, 200), width, 1.0);
    option.shadowEnabled = enabled;
    QVERIFY(!anyPainted(paintShadow(option), QRect(0, 0, 200, 200)));
}

void TestShadows::bandOfThicknessZeroDrawsNothing()
{
    // Both bands are 100 long, well above the length of 30 passed along, so the missing thickness
    // is what must stop the drawing. The two calls cover a rectangle without width and one without
    // height.
    const QImage image = StyleCanvas::paint(QSize(100, 100), [](QPainter *painter) {
        drawShadowSide(painter, fadingSide(66), fadingSide(66), fadingSide(66), 1.0,
                       QRect(0, 0, 0, 100), 30, 0);
        drawShadowSide(painter, fadingSide(66), fadingSide(66), fadingSide(66), 1.0,
                       QRect(0, 0, 100, 0), 30, 1);
    });
    QVERIFY(!anyPainted(image, image.rect()));
}

QTEST_MAIN(TestShadows)
#include "tst_shadows.moc"
