/*
 * Checks what the style under test paints for buttons, tab buttons, menu items and check labels by
 * drawing them into images and reading the pixels back. A test fills a style option, passes it to
 * drawControl() inside StyleCanvas::paint(), then compares single pixels or the extent of one
 * colour with worked-out positions. Parts are told apart by colour alone, so fill, border and text
 * colours differ and the test font has no antialiasing. The canvas and the button skin are shared
 * through members, and init() builds both anew before each run.
 */
#include "StyleCanvas.h"
#include "resources/BuiltinResources.h"
#include "skin/options/PhotoOptionZqNavTab.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/SkinStyleOptionButton.h"
#include "skin/widgets/SkinStyleOptionMenuItem.h"
#include "skin/widgets/UnderLinePushButton.h"

#include <QApplication>
#include <QTest>

namespace {

const QColor kBg(200, 0, 0);
const QColor kBgHover(0, 200, 0);
const QColor kBgClicked(0, 0, 200);
const QColor kBgDisabled(90, 90, 90);
const QColor kBorder(250, 160, 0);
const QColor kText(0, 0, 255);

// Text without antialiasing, so that every glyph pixel carries the pen's exact colour.
QFont crispFont()
{
    // The size is in pixels, so the screen's DPI does not change it.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QPixmap solidPixmap(const QColor &colour, int extent = 10)
{
    QPixmap pixmap(extent, extent);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

// QtTest calls init() before every data row, and a _data() slot supplies the rows for the test
// whose name it extends. A new test with rows needs both slots under matching names, and each
// value must have exactly the type of its column.
class TestStyleControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void stateColours_data();
    void stateColours();
    void borderFollowsWidthAndRadii_data();
    void borderFollowsWidthAndRadii();
    void pressedIconWithoutSelectedPixmapsPaintsNormal_data();
    void pressedIconWithoutSelectedPixmapsPaintsNormal();
    void iconAloneIsCentredInContents();
    void textAloneIsCentredHorizontally();
    void requesterOtherThanSkinButtonGetsSquareOpaqueLook();
    void buttonOpacityAndBackgroundPicture();
    void tabSlideShowsOnlyWhenPressedAndEnabled_data();
    void tabSlideShowsOnlyWhenPressedAndEnabled();
    void underlineSitsAboveTextBottom_data();
    void underlineSitsAboveTextBottom();
    void menuItemHover_data();
    void menuItemHover();
    void menuItemTextColour_data();
    void menuItemTextColour();
    void menuShortcutIsRightAlignedInTabColumn();
    void checkedMenuItemShowsCheckMark_data();
    void checkedMenuItemShowsCheckMark();
    void checkLabelCommentFollowsLabel();

private:
    SkinStyleOptionButton buttonOption(QStyle::State state) const;
    QImage paintButton(const SkinStyleOptionButton &option, const QWidget *widget = nullptr,
                       QStyle::ControlElement element = PhotoStyleElement::CE_SkinPushButton);
    SkinStyleOptionMenuItem menuItemOption(int height) const;

    std::unique_ptr<StyleCanvas> m_canvas;
    // Owned here; options hold only a raw pointer to it, so an option must not be used after the
    // next init().
    std::unique_ptr<skin::KSkinOptionPushButton> m_skin;
};

void TestStyleControls::init()
{
    // Destroys the old canvas first. With the assignment alone, the new one would be constructed
    // while the old one was still alive.
    m_canvas.reset();
    m_canvas = std::make_unique<StyleCanvas>();
    m_skin = std::make_unique<skin::KSkinOptionPushButton>();
    m_skin->setBg(kBg);
    m_skin->setBghover(kBgHover);
    m_skin->setBgclicked(kBgClicked);
    m_skin->setBgdisabled(kBgDisabled);
    // The four states share one border colour, so a test can look for kBorder whatever the state.
    for (const QColor &border : { kBorder }) {
        m_skin->setBd(border);
        m_skin->setBdhover(border);
        m_skin->setBdclicked(border);
        m_skin->setBddisabled(border);
    }
    m_skin->setTx(kText);
}

SkinStyleOptionButton TestStyleControls::buttonOption(QStyle::State state) const
{
    SkinStyleOptionButton option;
    option.rect = QRect(0, 0, 60, 30);
    option.state = state;
    option.skinOption = m_skin.get();
    // Without a border the fill reaches the outermost pixels, so (0, 0) can be probed for it.
    option.borderWidth = 0;
    option.font = crispFont();
    // QStyleOption does not derive its metrics from the font. Both are set together, or layout
    // would measure a different font from the one drawn.
    option.fontMetrics = QFontMetrics(option.font);
    return option;
}

// The image takes only the size of the option's rectangle, so that rectangle has to start at (0,
// 0) for the control to fall fully inside it.
QImage TestStyleControls::paintButton(const SkinStyleOptionButton &option, const QWidget *widget,
                                      QStyle::ControlElement element)
{
    return StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        m_canvas->style->drawControl(element, &option, painter, widget);
    });
}

void TestStyleControls::stateColours_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("background");

    const int enabled = QStyle::State_Enabled;
    QTest::newRow("normal") << enabled << kBg;
    QTest::newRow("hovered") << (enabled | QStyle::State_MouseOver) << kBgHover;
    QTest::newRow("pressed") << (enabled | QStyle::State_Sunken) << kBgClicked;
    QTest::newRow("hovered and pressed")
        << (enabled | QStyle::State_MouseOver | QStyle::State_Sunken) << kBgClicked;
    QTest::newRow("checked") << (enabled | QStyle::State_On) << kBgClicked;
    // Disabled has no flag of its own; it is the absence of State_Enabled. The int cast is needed
    // because these flags combine to QStyle::State, while the column holds int.
    QTest::newRow("disabled wins over hover and press")
        << int(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On) << kBgDisabled;
}

void TestStyleControls::stateColours()
{
    QFETCH(int, state);
    QFETCH(QColor, background);
    const QImage image = paintButton(buttonOption(QStyle::State(state)));
    QCOMPARE(image.pixelColor(3, 3), background);
}

void TestStyleControls::borderFollowsWidthAndRadii_data()
{
    QTest::addColumn<int>("borderWidth");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QColor>("corner");
    QTest::addColumn<QColor>("edge");

    QTest::newRow("no border") << 0 << 0.0 << kBg << kBg;
    QTest::newRow("square border reaches the corner") << 2 << 0.0 << kBorder << kBorder;
    // At radius 10 the arc is centred on (10, 10). The middle of pixel (0, 0) lies 9.5 * 1.414 =
    // 13.4 away, outside the curve, so it stays transparent, while (30, 0) is on the straight part
    // of the border.
    QTest::newRow("rounded border leaves the corner")
        << 2 << 10.0 << QColor(Qt::transparent) << kBorder;
}

void TestStyleControls::borderFollowsWidthAndRadii()
{
    QFETCH(int, borderWidth);
    QFETCH(double, radius);
    QFETCH(QColor, corner);
    QFETCH(QColor, edge);
    KSvgPushButton button;
    // The radii are set on the button and not in the option, so the button has to be passed to
    // paintButton().
    button.setStyleMetrics(radius, radius);
    SkinStyleOptionButton option = buttonOption(QStyle::State_Enabled);
    option.borderWidth = borderWidth;
    const QImage image = paintButton(option, &button);
    QCOMPARE(image.pixelColor(0, 0), corner);
    QCOMPARE(image.pixelColor(30, 0), edge);
    QCOMPARE(image.pixelColor(30, 15), kBg);
}

void TestStyleControls::pressedIconWithoutSelectedPixmapsPaintsNormal_data()
{
    QTest::addColumn<bool>("hasSelected");
    QTest::addColumn<QColor>("shown");
    // With no Selected pixmap, QIcon would have to derive one from the Normal pixmap. The expected
    // plain green means that the pressed button shows the Normal picture unaltered.
    QTest::newRow("no selected pixmap") << false << QColor(Qt::green);
    QTest::newRow("selected pixmap") << true << QColor(Qt::magenta);
}

void TestStyleControls::pressedIconWithoutSelectedPixmapsPaintsNormal()
{
    QFETCH(bool, hasSelected);
    QFETCH(QColor, shown);
    QIcon icon;
    icon.addPixmap(solidPixmap(Qt::green), QIcon::Normal);
    if (hasSelected)
        icon.addPixmap(solidPixmap(Qt::magenta), QIcon::Selected);
    SkinStyleOptionButton option = buttonOption(QStyle::State_Enabled | QStyle::State_Sunken);
    option.icon = icon;
    option.iconSize = QSize(10, 10);
    const QImage image = paintButton(option);
    // A pressed button shifts its contents by these two metrics, so the probe moves along. The
    // unshifted 10 x 10 icon covers x 25 to 34 and y 10 to 19, with (30, 15) inside it.
    const QPoint shift(m_canvas->style->pixelMetric(QStyle::PM_ButtonShiftHorizontal),
                       m_canvas->style->pixelMetric(QStyle::PM_ButtonShiftVertical));
    QCOMPARE(image.pixelColor(QPoint(30, 15) + shift), shown);
}

void TestStyleControls::iconAloneIsCentredInContents()
{
    SkinStyleOptionButton option = buttonOption(QStyle::State_Enabled);
    // The one-sided margin shows that centring uses the contents: across the whole 80 pixels the
    // icon would start at (80 - 10) / 2 = 35. Vertically it starts at (30 - 10) / 2 = 10.
    option.margins = QMargins(20, 0, 0, 0);
    option.rect = QRect(0, 0, 80, 30);
    option.icon = QIcon(solidPixmap(Qt::green));
    option.iconSize = QSize(10, 10);
    const QImage image = paintButton(option);
    // Contents run from 20 to 80: a 10-pixel icon starts at 45 and ends at 54.
    QCOMPARE(StyleCanvas::extentOf(image, Qt::green), QRect(45, 10, 10, 10));
}

void TestStyleControls::textAloneIsCentredHorizontally()
{
    SkinStyleOptionButton option = buttonOption(QStyle::State_Enabled);
    option.rect = QRect(0, 0, 120, 30);
    option.text = QStringLiteral("Wide");
    const QImage image = paintButton(option);
    const QRect text = StyleCanvas::extentOf(image, kText);
    QVERIFY(!text.isEmpty());
    const int leftGap = text.left();
    // QRect::right() is the last column inside the rectangle, so both gaps count free columns:
    // text from 40 to 79 in 120 pixels gives 40 and 119 - 79 = 40. The tolerance of 2 allows for
    // the uneven space around glyphs.
    const int rightGap = option.rect.right() - text.right();
    QVERIFY2(qAbs(leftGap - rightGap) <= 2,
             qPrintable(QStringLiteral("gaps %1 and %2").arg(leftGap).arg(rightGap)));
}

void TestStyleControls::requesterOtherThanSkinButtonGetsSquareOpaqueLook()
{
    QWidget plain;
    // The property must have no effect on a widget that is not a skin button, so the corner keeps
    // the full, opaque fill.
    plain.setProperty("cornerRadiusX", 12.0);
    const QImage image = paintButton(buttonOption(QStyle::State_Enabled), &plain);
    QCOMPARE(image.pixelColor(0, 0), kBg);
}

void TestStyleControls::buttonOpacityAndBackgroundPicture()
{
    KSvgPushButton button;
    button.setOpacity(0.5);
    const QImage faded = paintButton(buttonOption(QStyle::State_Enabled), &button);
    // 0.5 * 255 = 127.5 may be stored as 127 or 128. Scaling a colour by its alpha and back can
    // also move red by a step or two.
    QVERIFY(qAbs(faded.pixelColor(3, 3).alpha() - 128) <= 1);
    QVERIFY(qAbs(faded.pixelColor(3, 3).red() - kBg.red()) <= 2);

    button.setOpacity(1.0);
    QIcon picture;
    picture.addPixmap(solidPixmap(Qt::cyan, 60), QIcon::Normal);
    picture.addPixmap(solidPixmap(Qt::yellow, 60), QIcon::Active);
    button.setProperty("backgroundIcon", picture);
    // The picture replaces the fill, in the mode of the button's state, fitted and centred.
    const QImage hovered
        = paintButton(buttonOption(QStyle::State_Enabled | QStyle::State_MouseOver), &button);
    // The 60 x 60 picture shrinks to 30 x 30 to fit the button and covers x 15 to 44. So (30, 15)
    // shows its Active pixmap, while (3, 3) must stay empty because the skin's fill is not painted
    // behind it.
    QCOMPARE(hovered.pixelColor(30, 15), QColor(Qt::yellow));
    QCOMPARE(hovered.pixelColor(3, 3).alpha(), 0);
}

void TestStyleControls::tabSlideShowsOnlyWhenPressedAndEnabled_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("slide");
    const int enabled = QStyle::State_Enabled;
    QTest::newRow("normal") << enabled << false;
    QTest::newRow("hovered") << (enabled | QStyle::State_MouseOver) << false;
    // Checked counts like pressed: State_On or State_Sunken alone brings the bar out, and a
    // missing State_Enabled hides it.
    QTest::newRow("checked") << (enabled | QStyle::State_On) << true;
    QTest::newRow("pressed") << (enabled | QStyle::State_Sunken) << true;
    QTest::newRow("checked but disabled") << int(QStyle::State_On) << false;
}

void TestStyleControls::tabSlideShowsOnlyWhenPressedAndEnabled()
{
    QFETCH(int, state);
    QFETCH(bool, slide);
    PhotoOptionZqNavTab *tab = m_canvas->root.zqNavTab();
    SkinStyleOptionButton option = buttonOption(QStyle::State(state));
    option.skinOption = tab;
    // The bar's left edge is (60 - 16) / 2 = 22, and it fills rows 27 and 28 of 0 to 29. The
    // outcome of the extent test is itself compared with slide, so one check serves rows with and
    // without the bar.
    const QImage image = paintButton(option, nullptr, PhotoStyleElement::CE_SkinTabButton);
    // A 16 x 2 bar centred near the bottom of the 60 x 30 button, 2 above its last row.
    QCOMPARE(StyleCanvas::extentOf(image, tab->slide()) == QRect(22, 27, 16, 2), slide);
}

void TestStyleControls::underlineSitsAboveTextBottom_data()
{
    QTest::addColumn<int>("lineMode");
    QTest::newRow("gap 0") << 0;
    QTest::newRow("gap 2") << 2;
}

void TestStyleControls::underlineSitsAboveTextBottom()
{
    QFETCH(int, lineMode);
    UnderLinePushButton button(nullptr, false);
    button.setLineMode(lineMode);
    SkinStyleOptionButton option = buttonOption(QStyle::State_Enabled);
    option.rect = QRect(0, 0, 100, 40);
    option.text = QStringLiteral("More");
    const QImage image = paintButton(option, &button, PhotoStyleElement::CE_SkinUnderlineButton);

    const QRect textRect
        = m_canvas->style->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QFontMetrics metrics(option.font);
    // The distance of the line from the bottom of the rectangle at gap 0: half the height the text
    // leaves over, plus half the descent. For height 40, font height 17 and descent 4 it is 11 + 2
    // = 13.
    const int d = qAbs((textRect.height() - metrics.height()) / 2 + metrics.descent() / 2);
    // The gap lowers the line, and qMin() stops it at the bottom of the rectangle. With bottom 39
    // and d 13, gap 0 gives 26 and gap 2 gives 28.
    const int y = textRect.bottom() - d + qMin(d, lineMode);
    // The option has no border, so kBorder shows only where the underline was drawn.
    const QRect line = StyleCanvas::extentOf(image, kBorder);
    QCOMPARE(line.top(), y);
    QCOMPARE(line.height(), 1);
    QCOMPARE(line.center().x(), textRect.center().x());
}

// Gives an enabled item without text. skinOption points at the canvas's own menu skin and not at a
// copy, so colours set through it stay in force for that canvas until init() replaces it.
SkinStyleOptionMenuItem TestStyleControls::menuItemOption(int height) const
{
    SkinStyleOptionMenuItem option;
    option.rect = QRect(0, 0, 200, height);
    option.state = QStyle::State_Enabled;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.font = crispFont();
    option.fontMetrics = QFontMetrics(option.font);
    option.skinOption = m_canvas->root.zqMenu();
    return option;
}

void TestStyleControls::menuItemHover_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("customStyle");
    QTest::addColumn<bool>("hover");

    QTest::newRow("selected item") << 36 << true << false << true;
    QTest::newRow("item not selected") << 36 << false << false << false;
    QTest::newRow("selected, just below 70") << 69 << true << false << true;
    // Together with the row before, this pins the limit: an item 69 high still gets the hover
    // colour, one of 70 does not.
    QTest::newRow("selected, 70 high") << 70 << true << false << false;
    QTest::newRow("selected, custom style") << 36 << true << true << false;
}

void TestStyleControls::menuItemHover()
{
    QFETCH(int, height);
    QFETCH(bool, selected);
    QFETCH(bool, customStyle);
    QFETCH(bool, hover);
    QWidget menu;
    menu.setProperty("customStyle", customStyle);
    SkinStyleOptionMenuItem option = menuItemOption(height);
    // The menu highlight hangs on State_Selected, not on State_MouseOver as for the buttons.
    if (selected)
        option.state |= QStyle::State_Selected;
    option.skinOption->setHover(QColor(10, 200, 30));
    const QImage image = StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        m_canvas->style->drawControl(PhotoStyleElement::CE_SkinMenuItem, &option, painter, &menu);
    });
    QCOMPARE(image.pixelColor(100, height / 2) == QColor(10, 200, 30), hover);
}

void TestStyleControls::menuItemTextColour_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("plain item") << false << true << QColor(1, 2, 3);
    // A checked item uses this fixed colour instead of the skin's font colour, and the next row
    // shows that the disabled grey wins over it.
    QTest::newRow("checked item") << true << true << QColor(QStringLiteral("#6977F8"));
    QTest::newRow("checked but disabled") << true << false << QColor(0x9f, 0x9f, 0x9f);
}

void TestStyleControls::menuItemTextColour()
{
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(QColor, colour);
    SkinStyleOptionMenuItem option = menuItemOption(36);
    option.text = QStringLiteral("Rotate");
    option.checkType = QStyleOptionMenuItem::NonExclusive;
    option.checked = checked;
    // Reserves the check column whether or not this item is checked, so the label starts at the
    // same x in each row.
    option.menuHasCheckableItems = true;
    if (!enabled)
        option.state &= ~QStyle::State_Enabled;
    option.skinOption->setFontColor(QColor(1, 2, 3));
    const QImage image = StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        m_canvas->style->drawControl(PhotoStyleElement::CE_SkinMenuItem, &option, painter, nullptr);
    });
    // The label starts after the left margin (8) and the check column (16 + 6).
    const QRect label = StyleCanvas::extentOf(image, colour);
    QVERIFY(!label.isEmpty());
    QVERIFY(label.left() >= 30);
    // The text's advance plus 2 pixels bounds the right side, so a label that starts too far right
    // fails as well.
    QVERIFY(label.right() < 30 + option.fontMetrics.horizontalAdvance(option.text) + 2);
}

void TestStyleControls::menuShortcutIsRightAlignedInTabColumn()
{
    SkinStyleOptionMenuItem option = menuItemOption(36);
    // The tab character separates the name from the shortcut. Each gets its own colour below, so
    // that extentOf() can find them apart in one image.
    option.text = QStringLiteral("Open\tCtrl+O");
    option.menuHasCheckableItems = false;
    option.maxIconWidth = 4;
    // An 80-pixel column that ends at x = 191 begins at 112.
    option.tabWidth = 80;
    option.skinOption->setFontColor(QColor(1, 2, 3));
    option.skinOption->setShortcut(QColor(4, 5, 6));
    const QImage image = StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        m_canvas->style->drawControl(PhotoStyleElement::CE_SkinMenuItem, &option, painter, nullptr);
    });
    const QRect name = StyleCanvas::extentOf(image, QColor(1, 2, 3));
    const QRect keys = StyleCanvas::extentOf(image, QColor(4, 5, 6));
    // No check column (maxIconWidth - 4 = 0): the name starts at the 8-pixel margin.
    QVERIFY2(name.left() >= 8 && name.left() <= 10, qPrintable(QString::number(name.left())));
    // The tab column ends 8 pixels before the item's right edge.
    const int columnRight = 200 - 8 - 1;
    QVERIFY2(keys.right() <= columnRight && keys.right() >= columnRight - 2,
             qPrintable(QString::number(keys.right())));
    QVERIFY(keys.left() > name.right());
}

void TestStyleControls::checkedMenuItemShowsCheckMark_data()
{
    QTest::addColumn<int>("checkType");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("mark");
    QTest::newRow("checked") << int(QStyleOptionMenuItem::NonExclusive) << true << true;
    QTest::newRow("unchecked") << int(QStyleOptionMenuItem::NonExclusive) << false << false;
    // The type decides before the value: checked is true, yet a NotCheckable item shows no mark.
    QTest::newRow("checked value of an item that cannot be checked")
        << int(QStyleOptionMenuItem::NotCheckable) << true << false;
}

void TestStyleControls::checkedMenuItemShowsCheckMark()
{
    QFETCH(int, checkType);
    QFETCH(bool, checked);
    QFETCH(bool, mark);
    registerBuiltinResources();
    // The item is neither selected nor labelled, so a pixel found in the check column can only be
    // the mark.
    SkinStyleOptionMenuItem option = menuItemOption(36);
    option.checkType = QStyleOptionMenuItem::CheckType(checkType);
    option.checked = checked;
    const QImage image = StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        m_canvas->style->drawControl(PhotoStyleElement::CE_SkinMenuItem, &option, painter, nullptr);
    });
    // The check column: 16 wide after the 8-pixel margin.
    bool painted = false;
    for (int y = 0; y < 36 && !painted; ++y) {
        for (int x = 8; x < 24 && !painted; ++x)
            painted = image.pixelColor(x, y).alpha() > 0;
    }
    QCOMPARE(painted, mark);
}

void TestStyleControls::checkLabelCommentFollowsLabel()
{
    QWidget box;
    box.setProperty("commentText", QStringLiteral("note"));
    QPalette palette = box.palette();
    // The option keeps its own palette, so this colour can reach the image only through the
    // widget. The box is never shown and so is not active, which means that the style has to ask
    // for the Active group explicitly.
    palette.setColor(QPalette::Active, QPalette::ToolTipText, QColor(7, 8, 9));
    box.setPalette(palette);
    SkinStyleOptionButton option = buttonOption(QStyle::State_Enabled);
    option.rect = QRect(0, 0, 200, 30);
    option.text = QStringLiteral("Label");
    option.icon = QIcon(solidPixmap(Qt::green, 16));
    option.iconSize = QSize(16, 16);
    option.spacing = 4;
    const QImage image = StyleCanvas::paint(option.rect.size(), [&](QPainter *painter) {
        painter->setFont(crispFont());
        painter->setPen(kText);
        m_canvas->style->drawControl(PhotoStyleElement::CE_SkinCheckLabel, &option, painter, &box);
    });
    QCOMPARE(StyleCanvas::extentOf(image, Qt::green).left(), 0);
    const QRect label = StyleCanvas::extentOf(image, kText);
    const QRect comment = StyleCanvas::extentOf(image, QColor(7, 8, 9));
    // The icon's 16 pixels plus the spacing of 4 put the label at 20 or later.
    QVERIFY(label.left() >= 20);
    // The comment begins where the label's advance ends. An advance of 35 would give x = 55, and
    // the first glyph may start up to 2 pixels later.
    const int commentStart = 20 + QFontMetrics(crispFont()).horizontalAdvance(option.text);
    QVERIFY(comment.left() >= commentStart && comment.left() <= commentStart + 2);
}

// Supplies main() with a QApplication, which widgets and pixmaps need. The moc include belongs
// here because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestStyleControls)
#include "tst_stylecontrols.moc"
