/*
 * Paints scroll bars and spin boxes through the skin's style without creating the widgets. Each
 * test fills a style option by hand, passes it to drawComplexControl() on an image from
 * StyleCanvas::paint() and compares single pixels with fixed colours. init() and cleanup() give
 * every data row a canvas and style of its own, so nothing a style remembers carries over.
 */
#include "StyleCanvas.h"

#include <QSpinBox>
#include <QStyleOption>
#include <QTest>

namespace {

const QColor kPage(0xf1, 0xf1, 0xf1);

// A vertical bar 14 wide and 200 high whose slider covers rows 50 to 99.
QStyleOptionSlider verticalBar(QStyle::State state)
{
    QStyleOptionSlider option;
    option.rect = QRect(0, 0, 14, 200);
    option.orientation = Qt::Vertical;
    option.state = state | QStyle::State_Enabled;
    // These values give the slider its place. Its length is 200 * 100 / (300 + 100) = 50 and its
    // start is 100 / 300 * (200 - 50) = 50, hence rows 50 to 99. The probe points below depend on
    // it, so change them together.
    option.minimum = 0;
    option.maximum = 300;
    option.pageStep = 100;
    option.sliderPosition = 100;
    option.subControls = QStyle::SC_All;
    return option;
}

} // namespace

class TestScrollBars : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sliderColourFollowsState_data();
    void sliderColourFollowsState();
    void sliderIsInsetCapsuleWithoutArrows();
    void horizontalSliderIsInsetVertically();
    void spinBoxFrameFill_data();
    void spinBoxFrameFill();
    void spinBoxButtonAtLimitIsDisabled();

private:
    QImage paintBar(const QStyleOptionSlider &option) const;

    std::unique_ptr<StyleCanvas> m_canvas;
};

void TestScrollBars::init()
{
    m_canvas = std::make_unique<StyleCanvas>();
}

void TestScrollBars::cleanup()
{
    m_canvas.reset();
}

QImage TestScrollBars::paintBar(const QStyleOptionSlider &option) const
{
    // The image has the size of the option's rectangle, which must start at (0, 0) for pixel and
    // option coordinates to agree.
    return StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        m_canvas->style->drawComplexControl(QStyle::CC_ScrollBar, &option, painter);
    });
}

void TestScrollBars::sliderColourFollowsState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("slider");
    QTest::newRow("resting") << int(QStyle::State_None) << QColor(0xcf, 0xcf, 0xcf);
    QTest::newRow("hovered") << int(QStyle::State_MouseOver) << QColor(0xbe, 0xbe, 0xbe);
    // Dragging wins over hovering: with both flags set, the last row expects this same colour.
    QTest::newRow("dragged") << int(QStyle::State_Sunken) << QColor(0xa0, 0xa0, 0xa0);
    QTest::newRow("dragged under the mouse")
        << int(QStyle::State_Sunken | QStyle::State_MouseOver) << QColor(0xa0, 0xa0, 0xa0);
}

void TestScrollBars::sliderColourFollowsState()
{
    QFETCH(int, state);
    QFETCH(QColor, slider);
    const QImage image = paintBar(verticalBar(QStyle::State(state)));
    // Row 75 is the middle of the slider; rows 20 and 180 lie above and below it.
    QCOMPARE(image.pixelColor(7, 75), slider);
    QCOMPARE(image.pixelColor(7, 20), kPage);
    QCOMPARE(image.pixelColor(7, 180), kPage);
}

void TestScrollBars::sliderIsInsetCapsuleWithoutArrows()
{
    const QImage image = paintBar(verticalBar(QStyle::State_None));
    const QColor slider(0xcf, 0xcf, 0xcf);
    // Three pixels of page on either side of the slider's body.
    for (int x : { 0, 1, 2, 11, 12, 13 })
        QCOMPARE(image.pixelColor(x, 75), kPage);
    // The body is 14 - 2 * 3 = 8 pixels wide, so columns 3 and 10 are its first and last.
    for (int x : { 3, 10 })
        QCOMPARE(image.pixelColor(x, 75), slider);
    // Rounded ends: the slider rectangle's corners stay page.
    QCOMPARE(image.pixelColor(3, 50), kPage);
    QCOMPARE(image.pixelColor(10, 99), kPage);
    // No arrow buttons: the bar's ends are page too.
    for (int y : { 0, 5, 194, 199 })
        QCOMPARE(image.pixelColor(7, y), kPage);
}

void TestScrollBars::horizontalSliderIsInsetVertically()
{
    QStyleOptionSlider option = verticalBar(QStyle::State_None);
    option.rect = QRect(0, 0, 200, 14);
    option.orientation = Qt::Horizontal;
    // QScrollBar sets this flag along with the orientation, and a style may read either. The
    // slider now covers columns 50 to 99, so x = 75 is its middle.
    option.state |= QStyle::State_Horizontal;
    const QImage image = paintBar(option);
    QCOMPARE(image.pixelColor(75, 1), kPage);
    QCOMPARE(image.pixelColor(75, 7), QColor(0xcf, 0xcf, 0xcf));
    QCOMPARE(image.pixelColor(75, 12), kPage);
}

void TestScrollBars::spinBoxFrameFill_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("inside");
    // Transparent means that the style has left the inside of the frame alone, so whatever lies
    // beneath an enabled box shows through.
    QTest::newRow("enabled: outline only") << true << QColor(Qt::transparent);
    QTest::newRow("disabled: filled") << false << QColor(0xf0, 0xf0, 0xf0);
}

void TestScrollBars::spinBoxFrameFill()
{
    QFETCH(bool, enabled);
    QFETCH(QColor, inside);
    QStyleOptionSpinBox option;
    option.rect = QRect(0, 0, 100, 30);
    option.frame = true;
    option.subControls = QStyle::SC_SpinBoxFrame;
    option.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
    const QImage image = StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        m_canvas->style->drawComplexControl(QStyle::CC_SpinBox, &option, painter);
    });
    // The outline runs along the frame rectangle's own edge pixels.
    QCOMPARE(image.pixelColor(0, 15), QColor(0xcc, 0xcc, 0xcc));
    QCOMPARE(image.pixelColor(99, 15), QColor(0xcc, 0xcc, 0xcc));
    QCOMPARE(image.pixelColor(20, 15), inside);
}

void TestScrollBars::spinBoxButtonAtLimitIsDisabled()
{
    // At its maximum the up button goes to the disabled group; its fill stays the resting one
    // and the down button is untouched.
    QStyleOptionSpinBox option;
    option.rect = QRect(0, 0, 100, 40);
    option.frame = false;
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.state = QStyle::State_Enabled | QStyle::State_Sunken;
    // The pressed state applies to the active sub-control, here the down button. The up button
    // must not take on the pressed look from the shared state flags.
    option.activeSubControls = QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepDownEnabled;
    const QImage image = StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        m_canvas->style->drawComplexControl(QStyle::CC_SpinBox, &option, painter);
    });
    // The rectangles come from the style and the same option as the painting, so the probes follow
    // the button layout.
    const QRect up
        = m_canvas->style->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp);
    const QRect down
        = m_canvas->style->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown);
    QCOMPARE(image.pixelColor(up.left() + 1, up.top() + 1), QColor(0xdb, 0xdb, 0xda));
    // Row 4 of the down button shows its pressed fill, while its top row, checked next, has a line
    // of another colour.
    QCOMPARE(image.pixelColor(down.left() + 1, down.top() + 4), QColor(0xe8, 0xf3, 0xfd));
    QCOMPARE(image.pixelColor(down.left() + 1, down.top()), QColor(0xb9, 0xba, 0xb9));
}

QTEST_MAIN(TestScrollBars)
#include "tst_scrollbars.moc"
