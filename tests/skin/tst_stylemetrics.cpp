/*
 * Checks the sizes, rectangles and generated icon pixmaps that the style under test returns,
 * without painting a control. Each test queries the style through the QStyle interface and
 * compares the answer with worked-out numbers or with what Qt's common style gives for the same
 * input. init() builds a canvas on ThinFrameStyle before every run and cleanup() destroys it
 * afterwards, so each run starts with a new style.
 */
#include "StyleCanvas.h"
#include "actions/PhotoMenu.h"
#include "skin/options/PhotoOptionControlPanel.h"
#include "skin/widgets/KMenu.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PCheckBox.h"

#include <QApplication>
#include <QCommonStyle>
#include <QFrame>
#include <QMenu>
#include <QSpinBox>
#include <QStyleOption>
#include <QTest>

namespace {

// A base whose spin-box frame is one pixel wide, as the skinned spin boxes have it.
class ThinFrameStyle : public QCommonStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        // The rectangles in spinBoxRectangles_data() are worked out for this width: a height of 30
        // leaves 28 inside the frame, 14 for each button.
        if (metric == PM_SpinBoxFrameWidth)
            return 1;
        return QCommonStyle::pixelMetric(metric, option, widget);
    }
};

QStyleOptionSlider scrollBar(int minimum, int maximum, int pageStep)
{
    QStyleOptionSlider option;
    option.rect = QRect(0, 0, 14, 300);
    option.orientation = Qt::Vertical;
    option.minimum = minimum;
    option.maximum = maximum;
    option.pageStep = pageStep;
    // At its minimum the slider starts at the top, so a test can compare the whole rectangle with
    // y = 0.
    option.sliderPosition = minimum;
    return option;
}

} // namespace

class TestStyleMetrics : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scaledMetrics_data();
    void scaledMetrics();
    void menuPanelWidthForSkinMenuIsFixed();
    void comboPopupsHaveNoFrame();
    void spinBoxRectangles_data();
    void spinBoxRectangles();
    void scrollBarSlider_data();
    void scrollBarSlider();
    void scrollBarPagesAroundSlider();
    void skinButtonWidthFollowsIconSpacing();
    void checkBoxWidthFollowsIndicatorAndSpacing();
    void disabledIconAlpha_data();
    void disabledIconAlpha();
    void otherIconModesAreUnchanged();

private:
    std::unique_ptr<StyleCanvas> m_canvas;
};

void TestStyleMetrics::init()
{
    m_canvas = std::make_unique<StyleCanvas>(new ThinFrameStyle);
}

void TestStyleMetrics::cleanup()
{
    // QtTest calls cleanup() after each data row, even a failed one, so init() never builds a
    // canvas while the previous one is alive.
    m_canvas.reset();
}

void TestStyleMetrics::scaledMetrics_data()
{
    QTest::addColumn<int>("metric");
    QTest::addColumn<int>("design");
    QTest::newRow("scroll bar extent") << int(QStyle::PM_ScrollBarExtent) << 14;
    QTest::newRow("tab scroll button") << int(QStyle::PM_TabBarScrollButtonWidth) << 19;
    QTest::newRow("tab scroll overlap") << int(QStyle::PM_TabBar_ScrollButtonOverlap) << 3;
}

void TestStyleMetrics::scaledMetrics()
{
    QFETCH(int, metric);
    QFETCH(int, design);
    // Set after init() has built the style, so a factor read only at construction would fail here.
    setDpiScaleFactorOverride(1.5);
    // The cast drops the fraction: 14 gives 21, 19 gives 28 from 28.5, and 3 gives 4 from 4.5.
    QCOMPARE(m_canvas->style->pixelMetric(QStyle::PixelMetric(metric)), int(design * 1.5));
}

void TestStyleMetrics::menuPanelWidthForSkinMenuIsFixed()
{
    // The raised factor shows that the skinned menus ignore it: scaled, 12 would become 18 and 8
    // would become 12.
    setDpiScaleFactorOverride(1.5);
    PhotoMenu photoMenu;
    skin::KMenu skinMenu(true);
    QMenu plainMenu;
    QCOMPARE(m_canvas->style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &photoMenu), 12);
    QCOMPARE(m_canvas->style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &skinMenu), 8);
    QCOMPARE(m_canvas->style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &plainMenu),
             ThinFrameStyle().pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &plainMenu));
}

void TestStyleMetrics::comboPopupsHaveNoFrame()
{
    QCOMPARE(m_canvas->style->styleHint(QStyle::SH_ComboBox_PopupFrameStyle),
             int(QFrame::NoFrame | QFrame::Plain));
}

void TestStyleMetrics::spinBoxRectangles_data()
{
    QTest::addColumn<bool>("frame");
    QTest::addColumn<int>("symbols");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QRect>("up");
    QTest::addColumn<QRect>("down");
    QTest::addColumn<QRect>("edit");

    const int arrows = QAbstractSpinBox::UpDownArrows;
    // The buttons start at 100 - 1 - 14 = 85 and the lower one at 1 + 14 = 15, which leaves
    // columns 1 to 84 for the edit field.
    QTest::newRow("30 high with frame 1: 14 x 14 buttons")
        << true << arrows << int(Qt::LeftToRight) << QRect(85, 1, 14, 14) << QRect(85, 15, 14, 14)
        << QRect(1, 1, 84, 28);
    // The full height splits into 15 and 15 while the button width stays 14, so the edit field is
    // 86 wide.
    QTest::newRow("no frame") << false << arrows << int(Qt::LeftToRight) << QRect(86, 0, 14, 15)
                              << QRect(86, 15, 14, 15) << QRect(0, 0, 86, 30);
    QTest::newRow("hidden buttons")
        << true << int(QAbstractSpinBox::NoButtons) << int(Qt::LeftToRight) << QRect() << QRect()
        << QRect(1, 1, 98, 28);
    // Mirroring within 100 pixels turns the left edge 85 into 100 - 85 - 14 = 1 and moves the edit
    // field to 100 - 1 - 84 = 15.
    QTest::newRow("right to left mirrors")
        << true << arrows << int(Qt::RightToLeft) << QRect(1, 1, 14, 14) << QRect(1, 15, 14, 14)
        << QRect(15, 1, 84, 28);
}

void TestStyleMetrics::spinBoxRectangles()
{
    QFETCH(bool, frame);
    QFETCH(int, symbols);
    QFETCH(int, direction);
    QFETCH(QRect, up);
    QFETCH(QRect, down);
    QFETCH(QRect, edit);
    QStyleOptionSpinBox option;
    option.rect = QRect(0, 0, 100, 30);
    option.frame = frame;
    option.buttonSymbols = QAbstractSpinBox::ButtonSymbols(symbols);
    option.direction = Qt::LayoutDirection(direction);
    const PhotoStyle &style = *m_canvas->style;
    QCOMPARE(style.subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp), up);
    QCOMPARE(style.subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown), down);
    QCOMPARE(style.subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField), edit);
    QCOMPARE(style.subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxFrame),
             option.rect);
}

void TestStyleMetrics::scrollBarSlider_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("length");

    const int sliderMin = QCommonStyle().pixelMetric(QStyle::PM_ScrollBarSliderMin);
    // The length is the page's share of range plus page: 300 * 100 / (300 + 100) = 75.
    QTest::newRow("page of a quarter") << 0 << 300 << 100 << 75;
    QTest::newRow("empty range fills the groove") << 5 << 5 << 10 << 300;
    // 300 * 1 / 100001 is less than a pixel, so the minimum length takes over.
    QTest::newRow("tiny page keeps the minimum") << 0 << 100000 << 1 << sliderMin;
    // Range plus page would overflow a 32-bit int here. The plain share would be half the groove,
    // 150, but the minimum is expected for a range this large.
    QTest::newRow("huge range keeps the minimum") << 0 << 0x40000000 << 0x40000000 << sliderMin;
}

void TestStyleMetrics::scrollBarSlider()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, pageStep);
    QFETCH(int, length);
    const QStyleOptionSlider option = scrollBar(minimum, maximum, pageStep);
    const QRect slider = m_canvas->style->subControlRect(QStyle::CC_ScrollBar, &option,
                                                         QStyle::SC_ScrollBarSlider);
    QCOMPARE(slider, QRect(0, 0, 14, length));
}

void TestStyleMetrics::scrollBarPagesAroundSlider()
{
    QStyleOptionSlider option = scrollBar(0, 300, 100);
    option.sliderPosition = 150;
    const PhotoStyle &style = *m_canvas->style;
    const QRect slider
        = style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider);
    QCOMPARE(slider.height(), 75);
    // The slider and the two page areas must fill the groove without gap or overlap. With a top of
    // 113, bottom() is 187, the lower area starts at 188 with height 112, and 113 + 75 + 112 =
    // 300.
    QCOMPARE(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubPage),
             QRect(0, 0, 14, slider.top()));
    QCOMPARE(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage),
             QRect(0, slider.bottom() + 1, 14, 300 - slider.bottom() - 1));
    QCOMPARE(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove),
             QRect(0, 0, 14, 300));
    // There are no arrow or end buttons, which is why the groove takes the full 300.
    for (const QStyle::SubControl arrow :
         { QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarFirst,
           QStyle::SC_ScrollBarLast })
        QVERIFY(style.subControlRect(QStyle::CC_ScrollBar, &option, arrow).isEmpty());
}

void TestStyleMetrics::skinButtonWidthFollowsIconSpacing()
{
    KSvgPushButton button;
    button.setIcon(QIcon(QPixmap(8, 8)));
    button.setContentsMargins(3, 1, 5, 2);
    QStyleOptionButton option;
    // initFrom() does not copy the icon, so the style can learn of it only from the button passed
    // along.
    option.initFrom(&button);
    const QSize contents(40, 20);
    const QSize standard
        = m_canvas->style->sizeFromContents(QStyle::CT_PushButton, &option, contents, &button);
    button.setIconSpacing(10);
    const QSize wider
        = m_canvas->style->sizeFromContents(QStyle::CT_PushButton, &option, contents, &button);
    // The spacing of 10 replaces the 4 pixels already counted in the standard width: 10 - 4 = 6.
    QCOMPARE(wider.width() - standard.width(), 6);
    QCOMPARE(wider.height(), standard.height());
    // The qualified call skips the override under test. The button's margins are added by hand, 3
    // + 5 = 8 across and 1 + 2 = 3 down, because the override is expected to include them.
    const QSize common = m_canvas->style->QCommonStyle::sizeFromContents(
        QStyle::CT_PushButton, &option, contents + QSize(8, 3), &button);
    QCOMPARE(standard, common);
}

void TestStyleMetrics::checkBoxWidthFollowsIndicatorAndSpacing()
{
    PCheckBox box("checkbox/checked", QSize(20, 20));
    const int spacing = box.iconSpacing();
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = QStringLiteral("Keep");
    const QSize contents(40, 20);
    const int indicator = m_canvas->style->pixelMetric(QStyle::PM_IndicatorWidth, &option, &box);
    // Takes out Qt's indicator width and spacing of 4 and puts in the box's own 20 and spacing.
    // With spacing 8 and indicator 16 the contents grow by 8 - 4 + 20 - 16 = 8.
    const QSize expected = m_canvas->style->QCommonStyle::sizeFromContents(
        QStyle::CT_CheckBox, &option, contents + QSize(spacing - 4 + 20 - indicator, 0), &box);
    QCOMPARE(m_canvas->style->sizeFromContents(QStyle::CT_CheckBox, &option, contents, &box),
             expected);
    // Without a label the correction must not apply, so Qt's own size is expected.
    option.text.clear();
    QCOMPARE(m_canvas->style->sizeFromContents(QStyle::CT_CheckBox, &option, contents, &box),
             m_canvas->style->QCommonStyle::sizeFromContents(QStyle::CT_CheckBox, &option, contents,
                                                             &box));
}

void TestStyleMetrics::disabledIconAlpha_data()
{
    QTest::addColumn<QColor>("panel");
    QTest::addColumn<int>("alpha");
    QTest::newRow("dark control panel halves alpha") << QColor(0x2A, 0x2A, 0x2F) << 100;
    QTest::newRow("light control panel keeps alpha") << QColor(250, 252, 255) << 200;
}

void TestStyleMetrics::disabledIconAlpha()
{
    QFETCH(QColor, panel);
    QFETCH(int, alpha);
    m_canvas->root.controlPanel()->setBackground(panel);
    QImage source(4, 4, QImage::Format_ARGB32);
    // Starting from alpha 200 instead of 255 shows that the existing alpha is halved, to 100, and
    // not replaced.
    source.fill(QColor(40, 120, 220, 200));
    const QPixmap pixmap = QPixmap::fromImage(source);
    QStyleOption option;
    // Both calls get the same palette, because Qt's disabled look takes its tint from it.
    option.palette = QApplication::palette();
    const QImage disabled
        = m_canvas->style->generatedIconPixmap(QIcon::Disabled, pixmap, &option).toImage();
    const QImage reference
        = QCommonStyle().generatedIconPixmap(QIcon::Disabled, pixmap, &option).toImage();
    const QColor got = disabled.pixelColor(1, 1);
    const QColor expected = reference.pixelColor(1, 1);
    QCOMPARE(got.alpha(), alpha);
    // Only the alpha differs from Qt's own disabled look.
    QVERIFY(qAbs(got.red() - expected.red()) <= 2);
    QVERIFY(qAbs(got.green() - expected.green()) <= 2);
    QVERIFY(qAbs(got.blue() - expected.blue()) <= 2);
}

void TestStyleMetrics::otherIconModesAreUnchanged()
{
    // This is the background that dims disabled icons, so the other modes are shown to be left
    // alone even then.
    m_canvas->root.controlPanel()->setBackground(QColor(0x2A, 0x2A, 0x2F));
    QPixmap pixmap(4, 4);
    pixmap.fill(QColor(40, 120, 220));
    for (const QIcon::Mode mode : { QIcon::Normal, QIcon::Active, QIcon::Selected }) {
        // No option is passed, so these modes must work without one.
        const QPixmap result = m_canvas->style->generatedIconPixmap(mode, pixmap, nullptr);
        // Equal cache keys mean that the same pixmap data came back, not a repainted copy that
        // looks alike.
        QCOMPARE(result.cacheKey(), pixmap.cacheKey());
    }
}

QTEST_MAIN(TestStyleMetrics)
#include "tst_stylemetrics.moc"
