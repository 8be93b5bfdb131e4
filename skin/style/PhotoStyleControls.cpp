/*
 * Paints the program's button-like elements and the library push button from a QStyleOptionButton.
 * Every drawing path first converts the option with skinButtonOption, and the paths that need
 * colours then ask buttonSkin for a skin and paint nothing without one. Both push buttons share
 * paintSkinButton: layOutButton yields rectangles and text flags, stateLook yields colours, and
 * background, border, icon and text follow in that order, so later layers cover earlier ones. A
 * ButtonVariant table switches the differences between the two. The tab button paints a complete
 * push button first and adds its bar on top.
 */
#include "platform/suite/DpiScale.h"
#include "platform/suite/RightToLeft.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/PhotoOptionZqNavTab.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/SkinButtonLook.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariant>
#include <QWidget>
#include <cstdlib>
#include <optional>

namespace {

// What differs between the program's skin button and the skin library's push button.
struct ButtonVariant
{
    // The widget's opacity is set on the painter and stays set after paintSkinButton returns, so
    // what is painted next, such as the tab button's bar, gets it too.
    bool appliesOpacity;
    // The library button counts its icon size even without an icon.
    bool measuresByIconSize;
    // Without this the widget's iconAlignLeft has no effect and the icon and text stay centred as
    // a pair.
    bool allowsIconAlignLeft;
    // Permits a widget's background icon to take the place of the rounded colour fill.
    bool allowsBackgroundIcon;
    bool widensText;
    // Permits a positive extraMode to pull up the bottom of the text rectangle, which raises
    // vertically centred text.
    bool allowsBottomInset;
};

// The values are positional, in the order of the fields above, so adding or moving a field means
// changing both tables.
constexpr ButtonVariant kSkinButton { true, false, true, true, true, true };
constexpr ButtonVariant kLibraryButton { false, true, false, false, false, false };

// The colours and icon mode of one button state. stateLook replaces them as a set, so a look never
// mixes the colours of two states.
struct StateLook
{
    QColor background;
    QColor border;
    QColor text;
    QIcon::Mode iconMode;
};

// Later states win: hover over normal, pressed over hover, disabled over everything.
StateLook stateLook(const skin::KSkinOptionPushButton &skin, QStyle::State state)
{
    // A button that is hovered, checked and disabled passes through all three branches below and
    // ends with the disabled colours and QIcon::Disabled.
    StateLook look { skin.bg(), skin.bd(), skin.tx(), QIcon::Normal };
    if (state & QStyle::State_MouseOver)
        look = { skin.bghover(), skin.bdhover(), skin.txhover(), QIcon::Active };
    // A checked button looks the same as one that is held down.
    if (state & (QStyle::State_Sunken | QStyle::State_On))
        look = { skin.bgclicked(), skin.bdclicked(), skin.txclicked(), QIcon::Selected };
    if (!(state & QStyle::State_Enabled))
        look = { skin.bgdisabled(), skin.bddisabled(), skin.txdisabled(), QIcon::Disabled };
    return look;
}

// Both rectangles start as the full contents; the text rectangle is narrowed only when icon and
// text sit side by side. The flags go straight to QPainter::drawText.
struct ButtonLayout
{
    QRect iconRect;
    QRect textRect;
    int textFlags;
};

int mnemonicFlags(const QStyle *style, const QStyleOption *option, const QWidget *widget)
{
    int flags = Qt::TextShowMnemonic;
    // With the hint off, the ampersand of a shortcut is still swallowed, but the underline under
    // its letter is not drawn.
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, option, widget))
        flags |= Qt::TextHideMnemonic;
    return flags;
}

// Gives the size in logical pixels that the icon takes up beside the text. For the skin button a
// missing icon yields an invalid size, which does no harm because the text then gets the full
// contents.
QSize layoutIconSize(const SkinStyleOptionButton &option, const ButtonVariant &variant)
{
    if (variant.measuresByIconSize)
        return option.iconSize;
    if (option.icon.isNull())
        return QSize();
    const QIcon::Mode mode = !(option.state & QStyle::State_Enabled) ? QIcon::Disabled
        : (option.state & QStyle::State_HasFocus)                    ? QIcon::Active
                                                                     : QIcon::Normal;
    const QIcon::State state = (option.state & QStyle::State_On) ? QIcon::On : QIcon::Off;
    // QIcon may return a pixmap smaller than requested, so the real one is measured. Its size is
    // in device pixels: 32 by 32 at a ratio of 2 counts as 16 by 16.
    const QPixmap pixmap = option.icon.pixmap(option.iconSize, mode, state);
    return pixmap.size() / pixmap.devicePixelRatio();
}

// Icon and text side by side, the pair centred in the contents (or the icon at the left edge).
void layOutSideBySide(const QStyle *style, const SkinStyleOptionButton &option,
                      const QWidget *widget, const ButtonVariant &variant, bool iconAlignLeft,
                      ButtonLayout &layout)
{
    // Keeps the full contents, because layout.textRect is narrowed below while the centring and
    // the fallbacks still need the whole area.
    const QRect contents = layout.textRect;
    const QSize iconSize = layoutIconSize(option, variant);
    const int textWidth
        = option.fontMetrics.boundingRect(contents, layout.textFlags, option.text).width();
    // For contents 100 wide at x 0, a 16 wide icon, 40 wide text and spacing 4, the label is 60
    // wide. The icon then starts at 20 and the text at 40. Empty text adds neither its width nor
    // the spacing.
    int labelWidth = iconSize.width();
    if (!option.text.isEmpty())
        labelWidth += textWidth + option.spacing;
    const int x = (iconAlignLeft && variant.allowsIconAlignLeft)
        ? contents.x()
        : contents.x() + (contents.width() - labelWidth) / 2;
    const int y = contents.y() + (contents.height() - iconSize.height()) / 2;
    // The position was worked out for left to right; visualRect mirrors it within the contents.
    // The icon at 20 in the example above moves to 64 when the direction is right to left.
    layout.iconRect = QStyle::visualRect(option.direction, contents, QRect(QPoint(x, y), iconSize));
    int alignment = Qt::AlignLeft;
    // The text ends one spacing before the mirrored icon and is aligned towards it. AlignAbsolute
    // keeps Qt from swapping right for left again when it draws right-to-left text.
    if (option.direction == Qt::RightToLeft) {
        layout.textRect.setRight(layout.iconRect.left() - option.spacing);
        alignment = Qt::AlignRight | Qt::AlignAbsolute;
    } else {
        layout.textRect.setLeft(layout.iconRect.left() + layout.iconRect.width() + option.spacing);
    }
    // Runs after the text rectangle has been derived from the icon, so pressing moves the icon
    // alone and the text stays where it is.
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        layout.iconRect.translate(
            style->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, widget),
            style->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, widget));
    // A null text, unlike one that is merely empty, hands the icon the whole contents. This also
    // discards the pressed shift applied just above.
    if (option.text.isNull())
        layout.iconRect = contents;
    if (option.icon.isNull())
        layout.textRect = contents;
    layout.textFlags |= alignment;
}

// contentMode 0 shows icon and text, 1 only the text and 2 only the icon. The last two need no
// split, so both rectangles stay equal to the contents.
ButtonLayout layOutButton(const QStyle *style, const SkinStyleOptionButton &option,
                          const QWidget *widget, const ButtonVariant &variant, bool iconAlignLeft)
{
    const QRect contents = option.rect.marginsRemoved(option.margins);
    ButtonLayout layout { contents, contents,
                          mnemonicFlags(style, &option, widget) | Qt::AlignVCenter };
    if (option.contentMode == 0)
        layOutSideBySide(style, option, widget, variant, iconAlignLeft, layout);
    else
        layout.textFlags |= Qt::AlignHCenter;
    // Text without an icon is centred in every content mode. The horizontal flags must be cleared
    // first, since layOutSideBySide has already set left or right; the vertical centring is kept.
    if (option.icon.isNull() && !option.text.isNull()) {
        layout.textFlags
            &= ~(Qt::AlignLeft | Qt::AlignRight | Qt::AlignJustify | Qt::AlignAbsolute);
        layout.textFlags |= Qt::AlignHCenter;
    }
    return layout;
}

// The radii are absolute pixels, not percentages of the rectangle. The transparent pen keeps an
// outline from showing around the fill.
void fillRounded(QPainter *painter, const QRect &rect, const QColor &colour, double xr, double yr)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::transparent);
    painter->setBrush(colour);
    painter->drawRoundedRect(rect, xr, yr, Qt::AbsoluteSize);
    painter->restore();
}

void drawBorder(QPainter *painter, const QRect &rect, const QColor &colour, int width, double xr,
                double yr)
{
    painter->save();
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::transparent);
    // A pen paints half its width on each side of the path. Moving the path inwards by that half
    // keeps the border inside the rectangle: a width of 3 insets by 1.5 and covers pixels 0 to 3
    // from the edge.
    const qreal inset = width / 2.0;
    const QRectF frame = QRectF(rect).adjusted(inset, inset, -inset, -inset);
    // Only rounded corners need antialiasing; a square frame is drawn without it.
    if (xr > 0 || yr > 0) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawRoundedRect(frame, xr, yr, Qt::AbsoluteSize);
    } else {
        painter->drawRect(frame);
    }
    painter->restore();
}

void drawButtonIcon(QPainter *painter, const SkinStyleOptionButton &option, const QRect &rect,
                    QIcon::Mode mode)
{
    // An icon with no pixmap for the hover or pressed mode falls back to its normal one. Disabled
    // is exempt, so that QIcon can still derive a greyed version itself.
    if (mode != QIcon::Disabled && option.icon.availableSizes(mode, QIcon::Off).isEmpty())
        mode = QIcon::Normal;
    option.icon.paint(painter, rect, Qt::AlignCenter, mode, QIcon::Off);
}

// The outline look: the glyphs as a path one pixel larger, stroked black and filled with the
// text brush (hollow when there is none).
void drawOutlinedText(QPainter *painter, const SkinStyleOptionButton &option, const QRect &rect,
                      const QBrush &brush)
{
    // The text is centred with the metrics of the original font, although the path below uses a
    // font one pixel larger.
    const QFontMetrics metrics(option.font);
    const int x = std::abs(rect.x() + (rect.width() - metrics.horizontalAdvance(option.text)) / 2);
    const int y = std::abs((rect.height() - metrics.height()) / 2 + metrics.ascent());
    QFont font = option.font;
    // pixelSize() is -1 for a font that was set in points, so QFontInfo supplies the pixel size
    // actually in use.
    const int pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    font.setPixelSize(pixelSize + 1);
    QPainterPath path;
    path.addText(x, y, font, option.text);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(brush);
    painter->drawPath(path);
    painter->restore();
}

// Chooses between plain, gradient and outlined text. The outlined form does its own centring and
// returns early, so neither the layout flags nor the bottom inset reach it.
void drawButtonText(QPainter *painter, const SkinStyleOptionButton &option,
                    const skin::KSkinOptionPushButton &skin, const ButtonVariant &variant,
                    const ButtonLayout &layout, const StateLook &look, int extraMode)
{
    QRect rect = layout.textRect;
    if (variant.widensText)
        rect.adjust(0, 0, dpiScaled(1), 0);
    QPen pen(look.text);
    QBrush brush;
    if (skin.txgradEnabled()) {
        QLinearGradient gradient = skin.txgrad();
        // The gradient runs from top to bottom over the height of the text rectangle, measured
        // from the painter's origin. It serves as the pen for plain text and as the fill for
        // outlined text.
        gradient.setStart(0, 0);
        gradient.setFinalStop(0, rect.height());
        pen = QPen(QBrush(gradient), 20.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
        brush = QBrush(gradient);
    }
    if (skin.txoutlineEnable()) {
        drawOutlinedText(painter, option, rect, brush);
        return;
    }
    // With a rectangle at y 0 that is 30 high, an extraMode of 4 moves the bottom from 29 to 26,
    // and centred text rises by about one and a half pixels.
    if (variant.allowsBottomInset && extraMode > 0)
        rect.setBottom(rect.height() - extraMode);
    painter->setPen(pen);
    painter->drawText(rect, layout.textFlags, option.text);
}

} // namespace

namespace {

// Null when the element was requested without a button option.
std::optional<SkinStyleOptionButton> skinButtonOption(const QStyleOption *option)
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (!button)
        return std::nullopt;
    return SkinStyleOptionButton::from(*button);
}

} // namespace

// A skin carried by the option wins over the shared one from the option tree. The result is null
// when there is neither, and callers must check for that.
const skin::KSkinOptionPushButton *PhotoStyle::buttonSkin(const SkinStyleOptionButton &option) const
{
    if (option.skinOption)
        return option.skinOption;
    return m_optionRoot ? m_optionRoot->pushButton() : nullptr;
}

void PhotoStyle::paintSkinButton(const QStyleOption *styleOption, QPainter *painter,
                                 const QWidget *widget, bool libraryButton) const
{
    const std::optional<SkinStyleOptionButton> record = skinButtonOption(styleOption);
    const skin::KSkinOptionPushButton *skin = record ? buttonSkin(*record) : nullptr;
    if (!skin)
        return;
    const SkinStyleOptionButton &option = *record;
    const ButtonVariant &variant = libraryButton ? kLibraryButton : kSkinButton;
    const SkinButtonLook widgetLook = SkinButtonLook::of(widget);
    const double xr = widgetLook.cornerRadiusX;
    const double yr = widgetLook.cornerRadiusY;
    painter->setFont(option.font);
    // There is no save and restore around this method: font, opacity and the text pen remain on
    // the painter afterwards.
    if (variant.appliesOpacity)
        painter->setOpacity(widgetLook.opacity);

    const ButtonLayout layout
        = layOutButton(proxy(), option, widget, variant, widgetLook.iconAlignLeft);
    const StateLook look = stateLook(*skin, option.state);

    // The background icon follows the same state as the colours through look.iconMode. The border
    // is still drawn over it.
    if (variant.allowsBackgroundIcon && !widgetLook.backgroundIcon.isNull())
        widgetLook.backgroundIcon.paint(painter, option.rect, Qt::AlignCenter, look.iconMode,
                                        QIcon::Off);
    else
        fillRounded(painter, option.rect, look.background, xr, yr);
    // A width of 0 has to be skipped here, because Qt draws a pen of width 0 as a one-pixel line
    // rather than as nothing.
    if (option.borderWidth != 0)
        drawBorder(painter, option.rect, look.border, option.borderWidth, xr, yr);
    if (!option.icon.isNull() && (option.contentMode == 0 || option.contentMode == 2))
        drawButtonIcon(painter, option, layout.iconRect, look.iconMode);
    if (!option.text.isNull() && (option.contentMode == 0 || option.contentMode == 1))
        drawButtonText(painter, option, *skin, variant, layout, look, widgetLook.extraMode);
}

void PhotoStyle::drawSkinPushButton(const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    paintSkinButton(option, painter, widget, false);
}

void PhotoStyle::drawKPushButton(const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    paintSkinButton(option, painter, widget, true);
}

// Paints a filled button with centred text and an optional line under it. The skin's border colour
// is used for that line, no frame or icon is drawn, and a null text ends the work after the
// background.
void PhotoStyle::drawSkinUnderlineButton(const QStyleOption *styleOption, QPainter *painter,
                                         const QWidget *widget) const
{
    const std::optional<SkinStyleOptionButton> record = skinButtonOption(styleOption);
    const skin::KSkinOptionPushButton *skin = record ? buttonSkin(*record) : nullptr;
    if (!skin)
        return;
    const SkinStyleOptionButton &option = *record;
    const SkinButtonLook widgetLook = SkinButtonLook::of(widget);
    painter->setFont(option.font);
    const QRect textRect = proxy()->subElementRect(SE_PushButtonContents, &option, widget);
    const StateLook look = stateLook(*skin, option.state);
    fillRounded(painter, option.rect, look.background, widgetLook.cornerRadiusX,
                widgetLook.cornerRadiusY);
    if (option.text.isNull())
        return;
    painter->setPen(look.text);
    painter->drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, option.text);
    painter->save();
    painter->setPen(QPen(look.border, dpiScaled(1)));
    painter->setBrush(Qt::transparent);
    if (widgetLook.underlineVisible) {
        const QFontMetrics metrics(option.font);
        // m is the free space beside the centred text, so the line is exactly as wide as the text:
        // in a rectangle 100 wide with 60 wide text, m is 20 on each side.
        const int m = std::abs((textRect.width() - metrics.horizontalAdvance(option.text)) / 2);
        // For a rectangle 30 high with font height 16 and descent 4, d is 7 + 2 = 9, which puts
        // the line just below the baseline at 29 - 9 = 20. lineMode lowers it from there, and qMin
        // stops it at the bottom of the rectangle.
        const int d = std::abs((textRect.height() - metrics.height()) / 2 + metrics.descent() / 2);
        const int y = textRect.bottom() - d + qMin(d, widgetLook.lineMode);
        painter->drawLine(textRect.left() + m, y, textRect.right() - m, y);
    }
    painter->restore();
}

void PhotoStyle::drawSkinTabButton(const QStyleOption *styleOption, QPainter *painter,
                                   const QWidget *widget) const
{
    const std::optional<SkinStyleOptionButton> record = skinButtonOption(styleOption);
    if (!record)
        return;
    drawSkinPushButton(styleOption, painter, widget);
    const SkinStyleOptionButton &option = *record;
    // The bar needs a skin carried by the option itself. A tab button that falls back to the
    // shared push button skin is painted without one, as is a tab that is disabled or not pressed.
    const auto *tab = qobject_cast<const PhotoOptionZqNavTab *>(option.skinOption);
    const bool pressed = option.state & (State_Sunken | State_On);
    if (!tab || !(option.state & State_Enabled) || !pressed)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(tab->slide());
    // At scale 1 a button at the origin, 80 wide and 30 high, gets a bar 16 wide and 2 high at x
    // 32, y 27.
    painter->drawRect(int((option.rect.width() - dpiScaled(16)) * 0.5),
                      option.rect.bottom() - dpiScaled(2), dpiScaled(16), dpiScaled(2));
    painter->restore();
}

// Draws icon, label and an optional trailing comment in one row. No skin is looked up, so the
// label uses whatever pen and font the painter arrives with.
void PhotoStyle::drawSkinCheckLabel(const QStyleOption *styleOption, QPainter *painter,
                                    const QWidget *widget) const
{
    const std::optional<SkinStyleOptionButton> record = skinButtonOption(styleOption);
    if (!record)
        return;
    const SkinStyleOptionButton &option = *record;
    const QRect contents = option.rect.marginsRemoved(option.margins);
    const bool rightToLeft = isRightToLeft();
    if (!option.icon.isNull()) {
        // Here checked outranks hovered, and disabled outranks both.
        const QIcon::Mode mode = !(option.state & State_Enabled) ? QIcon::Disabled
            : (option.state & State_On)                          ? QIcon::Selected
            : (option.state & State_MouseOver)                   ? QIcon::Active
                                                                 : QIcon::Normal;
        const Qt::Alignment side = rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        proxy()->drawItemPixmap(painter, contents, int(Qt::AlignVCenter | side),
                                option.icon.pixmap(option.iconSize, mode, QIcon::Off));
    }
    const int flags = Qt::TextShowMnemonic | Qt::AlignVCenter
        | (rightToLeft ? (Qt::AlignRight | Qt::AlignAbsolute) : Qt::AlignLeft);
    QRect textRect = contents;
    if (!option.text.isEmpty()) {
        if (!option.icon.isNull()) {
            // The text clears the nominal icon size, not the size of the pixmap: a 16 wide icon
            // with spacing 4 moves it by 20.
            const int shift = option.iconSize.width() + option.spacing;
            if (rightToLeft)
                textRect.setRight(textRect.right() - shift);
            else
                textRect.setLeft(textRect.left() + shift);
        }
        painter->drawText(textRect, flags, option.text);
    }
    // The comment comes from a dynamic property. Without a widget it is empty and the method
    // returns, so the widget can be used below without another check.
    const QString comment = widget ? widget->property("commentText").toString() : QString();
    if (comment.isEmpty())
        return;
    painter->save();
    painter->setPen(widget->palette().color(QPalette::Active, QPalette::ToolTipText));
    // Measured with the painter's font because the label was drawn with it; another font would
    // leave a gap or an overlap before the comment.
    const int textWidth = QFontMetrics(painter->font()).horizontalAdvance(option.text);
    if (rightToLeft)
        textRect.setRight(textRect.right() - textWidth);
    else
        textRect.setLeft(textRect.left() + textWidth);
    painter->drawText(textRect, flags, comment);
    painter->restore();
}
