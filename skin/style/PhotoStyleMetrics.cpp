/*
 * Answers the style's questions about sizes, distances and sub-rectangles, and makes the disabled
 * version of icons. Each query first tests for the controls and widget classes it treats specially
 * and otherwise passes to KLiteStyle. Some branches call QProxyStyle or QCommonStyle by name
 * instead, which deliberately skips the KLiteStyle override; changing that base call changes the
 * result. Lengths go through dpiScaled or dpiScaleFactor, except for a few that are fixed pixel
 * counts.
 */
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionControlPanel.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/style/PhotoStyle.h"
#include "skin/widgets/KMenu.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PCheckBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QImage>
#include <QStyleOption>

namespace {

// The program's own metric: the height of its list rows.
constexpr int kPhotoListRowMetric = int(0xF8000001);

// darkControlPanel compares with this exact colour, so a panel in another dark shade does not
// count as dark.
const QColor kDarkControlPanel(0x2A, 0x2A, 0x2F);

// Matches by class name, which also accepts subclasses and needs no header for the class.
bool isPhotoMenu(const QWidget *widget)
{
    return widget && widget->inherits("PhotoMenu");
}

bool isSkinMenu(const QWidget *widget)
{
    return qobject_cast<const skin::KMenu *>(widget) != nullptr;
}

// Drops the fraction, so 37.5 becomes 37. photoMenuItemSize does this at each step, and rounding
// once at the end could give another width.
int truncated(double value)
{
    return int(value);
}

// Qt's disabled-icon colour table: black through the disabled window colour to white, indexed
// by the pixel's grey shifted against the background's intensity.
struct DisabledColourTable
{
    uchar reds[256];
    uchar greens[256];
    uchar blues[256];
    int intensity;

    explicit DisabledColourTable(const QColor &background)
    {
        const int red = background.red();
        const int green = background.green();
        const int blue = background.blue();
        // The lower half climbs from black towards the background and the upper half from the
        // background to white. For a red of 240, entry 64 is 120, entry 128 is 240 and entry 136
        // is already capped at 255.
        for (int i = 0; i < 128; ++i) {
            reds[i] = uchar((red * (i << 1)) >> 8);
            greens[i] = uchar((green * (i << 1)) >> 8);
            blues[i] = uchar((blue * (i << 1)) >> 8);
            reds[i + 128] = uchar(qMin(red + (i << 1), 255));
            greens[i + 128] = uchar(qMin(green + (i << 1), 255));
            blues[i + 128] = uchar(qMin(blue + (i << 1), 255));
        }
        // The weights add up to 255, so the result stays within 0 to 255.
        intensity = (77 * red + 150 * green + 28 * blue) / 255;
        const int saturation = 191;
        // One channel exceeding both others by more than 191 marks a strong colour. Pure blue
        // would count as only 28 and be treated as dark; the extra 91 lifts it to 119. Other dark
        // backgrounds drop by 51 and may go below zero, which map allows for.
        if ((red - saturation > green && red - saturation > blue)
            || (green - saturation > red && green - saturation > blue)
            || (blue - saturation > red && blue - saturation > green))
            intensity = qMin(255, intensity + 91);
        else if (intensity <= 128)
            intensity -= 51;
    }

    QRgb map(QRgb pixel, double alphaFactor) const
    {
        // The intensity lies between -51 and 255, so the index stays within 45 to 232 and never
        // leaves the tables. On a grey background of 240, a black pixel gets index 50 and a white
        // one 135: the icon keeps its shape with much less contrast.
        const uint index = uint(qGray(pixel) / 3 + (130 - intensity / 3));
        return qRgba(reds[index], greens[index], blues[index], int(qAlpha(pixel) * alphaFactor));
    }
};

} // namespace

int PhotoStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                            const QWidget *widget) const
{
    // Switches on the integer because the program's own metric is not an enumerator of
    // PixelMetric.
    switch (int(metric)) {
    case PM_ScrollBarExtent:
        return dpiScaled(14);
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_SubMenuOverlap:
        // Skin menus go straight to QProxyStyle for these three metrics; other widgets leave the
        // switch and get KLiteStyle's value.
        if (isSkinMenu(widget))
            return QProxyStyle::pixelMetric(metric, option, widget);
        break;
    case PM_MenuPanelWidth:
        if (isPhotoMenu(widget))
            return dpiScaled(8);
        // Fixed at 8 pixels for skin menus, whereas the PhotoMenu value above grows with the
        // display scale.
        if (isSkinMenu(widget))
            return 8;
        break;
    case PM_TabBarScrollButtonWidth:
        return dpiScaled(19);
    case PM_TabBar_ScrollButtonOverlap:
        return dpiScaled(3);
    case kPhotoListRowMetric:
        return 40;
    default:
        break;
    }
    return KLiteStyle::pixelMetric(metric, option, widget);
}

int PhotoStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returnData) const
{
    if (hint == SH_ComboBox_PopupFrameStyle)
        return QFrame::NoFrame | QFrame::Plain;
    return KLiteStyle::styleHint(hint, option, widget, returnData);
}

// Routes by content type and widget class. A push button or check box of another class, or a null
// widget, falls through to KLiteStyle.
QSize PhotoStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                   const QWidget *widget) const
{
    if (type == CT_PushButton) {
        if (const auto *button = qobject_cast<const KSvgPushButton *>(widget))
            return skinPushButtonSize(button, option, size);
    }
    if (type == CT_CheckBox) {
        if (const auto *checkBox = qobject_cast<const PCheckBox *>(widget))
            return checkBoxSize(checkBox, option, size);
    }
    if (type == CT_MenuItem && isPhotoMenu(widget)) {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        // Separators, and calls without a menu item option, are sized by QProxyStyle;
        // photoMenuItemSize would give them the full height of an entry.
        if (item && item->menuItemType != QStyleOptionMenuItem::Separator)
            return photoMenuItemSize(*item, size);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    if (type == CT_MenuItem && isSkinMenu(widget)) {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        // Adds two scaled pixels in height: at scale 1.25 an entry 25 high becomes 27.5 and is cut
        // to 27.
        result.setHeight(truncated(result.height() + dpiScaleFactor() * 2));
        return result;
    }
    if (type == CT_Menu && isSkinMenu(widget))
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    return KLiteStyle::sizeFromContents(type, option, size, widget);
}

QSize PhotoStyle::skinPushButtonSize(const KSvgPushButton *button, const QStyleOption *option,
                                     const QSize &size) const
{
    const auto *box = qobject_cast<const QDialogButtonBox *>(button->parentWidget());
    // A button without an icon still counts as having one if its direct parent is a dialog button
    // box and the style wants icons there.
    const bool iconCounts = !button->icon().isNull()
        || (box && button->style()->styleHint(SH_DialogButtonBox_ButtonsHaveIcons, option, button));
    QSize contents = size;
    // Replaces a gap of 4 with the button's own spacing: a spacing of 10 adds 6 pixels, 4 adds
    // nothing and less than 4 narrows the button.
    if (iconCounts)
        contents.rwidth() += button->iconSpacing() - 4;
    const QMargins margins = button->contentsMargins();
    contents += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    return QCommonStyle::sizeFromContents(CT_PushButton, option, contents, button);
}

QSize PhotoStyle::checkBoxSize(const PCheckBox *checkBox, const QStyleOption *option,
                               const QSize &size) const
{
    QSize contents = size;
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (button && (!button->icon.isNull() || !button->text.isEmpty())) {
        // QCommonStyle adds the indicator width itself, so it is subtracted here and the state
        // icon's width put in its place. With spacing 8, a 16 wide state icon and a 13 wide
        // indicator, the width grows by 7. A box with neither icon nor text is left alone.
        contents.rwidth() += checkBox->iconSpacing() - 4 + checkBox->stateIconSize().width()
            - proxy()->pixelMetric(PM_IndicatorWidth, option, checkBox);
    }
    return QCommonStyle::sizeFromContents(CT_CheckBox, option, contents, checkBox);
}

// Adds margins and columns to the width of the contents; the height ignores the contents. At scale
// 1.25, contents 100 wide in a checkable menu give left 10, then 37 with the column; 137 in all,
// 152 with a shortcut and 162 with the right margin. The height is 45.
QSize PhotoStyle::photoMenuItemSize(const QStyleOptionMenuItem &item, const QSize &size) const
{
    const double scale = dpiScaleFactor();
    int left = truncated(8 * scale + 0);
    const int column = truncated(item.menuHasCheckableItems ? 16 * scale : item.maxIconWidth - 4);
    // An icon column of zero or less adds neither its width nor the gap of 6, just as the label is
    // drawn without an indent then.
    if (column > 0)
        left = truncated(6 * scale + column + left);
    int w = left + size.width();
    if (item.text.contains(QLatin1Char('\t')))
        w = truncated(12 * scale + w);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu) {
        w = truncated(12 * scale + w);
        w = truncated(16 * scale + w);
    }
    w = truncated(8 * scale + w);
    return QSize(w, truncated(32 * scale + 4 * scale));
}

QRect PhotoStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                 SubControl subControl, const QWidget *widget) const
{
    if (control == CC_SpinBox) {
        if (const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option))
            return spinBoxSubControlRect(*spin, subControl, widget);
    }
    if (control == CC_ScrollBar)
        return scrollBarSubControlRect(option, subControl, widget);
    return KLiteStyle::subControlRect(control, option, subControl, widget);
}

QRect PhotoStyle::spinBoxSubControlRect(const QStyleOptionSpinBox &option, SubControl subControl,
                                        const QWidget *widget) const
{
    const int fw = option.frame ? proxy()->pixelMetric(PM_SpinBoxFrameWidth, &option, widget) : 0;
    const QRect &r = option.rect;
    const int buttonWidth = 14;
    // For a box at the origin, 100 wide and 30 high with a frame of 2, the buttons start at x 84
    // and are 13 high, and the edit field covers 2 to 83. In a box 12 high the computed 4 is
    // raised to the minimum of 8.
    const int buttonHeight = qMax(r.height() / 2 - fw, 8);
    const int x = r.x() + r.width() - fw - buttonWidth;
    const int y = r.y() + fw;
    // Without buttons, the up and down queries return an empty rectangle and the edit field takes
    // the whole inside of the frame.
    const bool hidden = option.buttonSymbols == QAbstractSpinBox::NoButtons;
    QRect result;
    switch (subControl) {
    case SC_SpinBoxUp:
        if (!hidden)
            result = QRect(x, y, buttonWidth, buttonHeight);
        break;
    case SC_SpinBoxDown:
        if (!hidden)
            result = QRect(x, y + buttonHeight, buttonWidth, buttonHeight);
        break;
    case SC_SpinBoxFrame:
        result = r;
        break;
    case SC_SpinBoxEditField:
        result = hidden ? QRect(fw, fw, r.width() - 2 * fw, r.height() - 2 * fw)
                        : QRect(fw, fw, x - fw, r.height() - 2 * fw);
        break;
    default:
        break;
    }
    // The cases above assume left to right; mirroring here once moves the buttons to the left side
    // for right-to-left layouts.
    return visualRect(option.direction, r, result);
}

bool PhotoStyle::darkControlPanel() const
{
    const auto *panel = qobject_cast<const PhotoOptionControlPanel *>(
        skin::findOption(m_optionRoot, "ControlPanel"));
    return panel && panel->background() == kDarkControlPanel;
}

// Only the disabled mode is altered; for other modes the pixmap is returned as it came.
QPixmap PhotoStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap,
                                        const QStyleOption *option) const
{
    if (mode != QIcon::Disabled)
        return pixmap;
    // This format stores one 32-bit value per pixel with colours not multiplied by alpha. The QRgb
    // cast below and the separate handling of alpha in map both depend on it.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const QPalette palette = option ? option->palette : QApplication::palette();
    const DisabledColourTable table(palette.color(QPalette::Disabled, QPalette::Window));
    // Under the dark control panel the grey would glare: keep only half of each pixel's alpha.
    const double alphaFactor = darkControlPanel() ? 0.5 : 1.0;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Fully transparent pixels stay transparent, since map scales the existing alpha. Under
        // the dark panel an opaque 255 becomes 127.
        for (int x = 0; x < image.width(); ++x)
            line[x] = table.map(line[x], alphaFactor);
    }
    return QPixmap::fromImage(image);
}
