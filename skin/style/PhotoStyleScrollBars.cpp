/*
 * Draws flat scroll bars without arrow buttons and spin boxes with their step buttons, and works
 * out where the parts of a scroll bar lie. drawScrollBar asks the proxy style for each part's
 * rectangle, and scrollBarSubControlRect holds the geometry for those parts. drawSpinBox paints
 * the frame first and then passes each requested button to drawSpinButton, with a constant record
 * describing how up and down differ.
 */
#include "platform/suite/DpiScale.h"
#include "skin/style/PhotoStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace {

const QColor kPage(0xf1, 0xf1, 0xf1);
const QColor kSlider(0xcf, 0xcf, 0xcf);
const QColor kSliderHover(0xbe, 0xbe, 0xbe);
const QColor kSliderSunken(0xa0, 0xa0, 0xa0);

const QColor kSpinFrame(0xcc, 0xcc, 0xcc);
const QColor kSpinDisabledFill(0xf0, 0xf0, 0xf0);
const QColor kSpinButton(0xdb, 0xdb, 0xda);
const QColor kSpinButtonPressed(0xe8, 0xf3, 0xfd);
const QColor kSpinButtonLine(0xb9, 0xba, 0xb9);
const QColor kSpinArrow(0x46, 0x56, 0x67);

// A capsule along the bar: a body with a half-disc chord at each end.
void drawSliderCapsule(QPainter *painter, const QRect &slider, bool horizontal,
                       const QColor &colour)
{
    const int inset = dpiScaled(3);
    const QRectF r = horizontal ? QRectF(slider.adjusted(0, inset, 0, -inset))
                                : QRectF(slider.adjusted(inset, 0, -inset, 0));
    // The cap diameter is the thickness left after the inset. A horizontal slider of 60 by 14 with
    // an inset of 3 gives d = 8, so the body runs from 4 to 56 and each cap fills 4 at its end.
    const qreal d = horizontal ? r.height() : r.width();
    QRectF body;
    QRectF firstCap;
    QRectF secondCap;
    int firstStart;
    int secondStart;
    if (horizontal) {
        body = r.adjusted(d / 2, 0, -d / 2, 0);
        firstCap = QRectF(r.topLeft(), QSizeF(d, d));
        secondCap = QRectF(QPointF(r.right() - d, r.top()), QSizeF(d, d));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. A half
        // turn from 90 degrees is the left half of the disc and one from 270 the right half; in
        // the vertical case 0 gives the upper half and 180 the lower.
        firstStart = 90 * 16;
        secondStart = 270 * 16;
    } else {
        body = r.adjusted(0, d / 2, 0, -d / 2);
        firstCap = QRectF(r.topLeft(), QSizeF(d, d));
        secondCap = QRectF(QPointF(r.left(), r.bottom() - d), QSizeF(d, d));
        firstStart = 0;
        secondStart = 180 * 16;
    }
    // Saving keeps the antialiasing hint from reaching whatever is painted next with this painter.
    painter->save();
    painter->setPen(Qt::transparent);
    painter->setBrush(colour);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawRect(body);
    painter->drawChord(firstCap, firstStart, 180 * 16);
    painter->drawChord(secondCap, secondStart, 180 * 16);
    painter->restore();
}

// What differs between the two step buttons, so that drawSpinButton can serve both.
struct SpinButtonKind
{
    QStyle::SubControl subControl;
    QAbstractSpinBox::StepEnabledFlag step;
    QStyle::PrimitiveElement plusMinusArrow;
    QStyle::PrimitiveElement arrow;
    // How far the fill reaches beyond the button's rectangle, as left, top, right, bottom. The up
    // button grows by 2 at the top and 1 at the right.
    QMargins fillGrowth;
    bool topLine;
};

const SpinButtonKind kUpButton { QStyle::SC_SpinBoxUp,         QAbstractSpinBox::StepUpEnabled,
                                 QStyle::PE_IndicatorSpinPlus, QStyle::PE_IndicatorSpinUp,
                                 QMargins(0, 2, 1, 0),         false };
const SpinButtonKind kDownButton { QStyle::SC_SpinBoxDown,        QAbstractSpinBox::StepDownEnabled,
                                   QStyle::PE_IndicatorSpinMinus, QStyle::PE_IndicatorSpinDown,
                                   QMargins(0, 0, 1, 1),          true };

// Works on a copy of the option whose state, palette and rectangle are changed for this one
// button. The caller's option stays as it was, so the second button starts from the same values as
// the first.
void drawSpinButton(const QStyle *style, const QStyleOptionSpinBox &option, QPainter *painter,
                    const QWidget *widget, const SpinButtonKind &kind)
{
    QStyleOptionSpinBox copy = option;
    copy.subControls = kind.subControl;
    copy.palette = option.palette;
    const bool canStep = option.stepEnabled & kind.step;
    if (!canStep) {
        copy.palette.setCurrentColorGroup(QPalette::Disabled);
        copy.state &= ~QStyle::State_Enabled;
    }
    // Sunken describes the whole spin box, so only the button that is the active sub-control may
    // take it; the other one is drawn raised.
    if (option.activeSubControls == kind.subControl && (option.state & QStyle::State_Sunken)) {
        copy.state |= QStyle::State_On | QStyle::State_Sunken;
    } else {
        copy.state &= ~QStyle::State_Sunken;
        copy.state |= QStyle::State_Raised;
    }
    const QStyle::PrimitiveElement arrow
        = option.buttonSymbols == QAbstractSpinBox::PlusMinus ? kind.plusMinusArrow : kind.arrow;
    copy.rect = style->subControlRect(QStyle::CC_SpinBox, &option, kind.subControl, widget);
    const bool pressed = copy.state & (QStyle::State_Sunken | QStyle::State_On);
    painter->setPen(Qt::NoPen);
    painter->fillRect(copy.rect.marginsAdded(kind.fillGrowth),
                      pressed ? kSpinButtonPressed : kSpinButton);
    if (kind.topLine) {
        painter->setPen(kSpinButtonLine);
        painter->drawLine(copy.rect.left(), copy.rect.top(), copy.rect.right() + 1,
                          copy.rect.top());
    }
    // From here on the rectangle is the arrow's area, no longer the button's: a button of 20 by 30
    // leaves 17 by 6. Fill and line must be drawn before this.
    copy.rect.adjust(2, 12, -1, -12);
    const bool enabled = option.state & QStyle::State_Enabled;
    if ((!enabled || !canStep) && style->styleHint(QStyle::SH_EtchDisabledText, &option, widget)) {
        // The light copy is drawn first and one pixel down and right, so the real arrow covers all
        // but its edge.
        QStyleOptionSpinBox etched = copy;
        etched.rect.translate(1, 1);
        etched.palette.setBrush(QPalette::ButtonText, copy.palette.light());
        style->drawPrimitive(arrow, &etched, painter, widget);
    }
    // Set for all colour groups, so the arrow keeps this colour even with the palette switched to
    // Disabled. It has to follow the etched copy, which needs its own light brush.
    copy.palette.setColor(QPalette::ButtonText, kSpinArrow);
    style->drawPrimitive(arrow, &copy, painter, widget);
}

} // namespace

void PhotoStyle::drawScrollBar(const QStyleOptionComplex *complex, QPainter *painter,
                               const QWidget *widget) const
{
    const auto *option = qstyleoption_cast<const QStyleOptionSlider *>(complex);
    if (!option)
        return;
    // The capsule's direction comes from the state flag, while scrollBarSubControlRect goes by the
    // orientation field; the two must agree in the option.
    const bool horizontal = option->state & State_Horizontal;
    for (const SubControl page : { SC_ScrollBarSubPage, SC_ScrollBarAddPage }) {
        if (option->subControls & page)
            painter->fillRect(proxy()->subControlRect(CC_ScrollBar, option, page, widget), kPage);
    }
    if (!(option->subControls & SC_ScrollBarSlider))
        return;
    const QRect slider = proxy()->subControlRect(CC_ScrollBar, option, SC_ScrollBarSlider, widget);
    // The capsule leaves the inset and the rounded ends uncovered, so the track colour goes under
    // it first.
    painter->fillRect(slider, kPage);
    QColor colour = kSlider;
    // A pressed slider is usually under the mouse too, so pressed is tested before hover.
    if (option->state & State_Sunken)
        colour = kSliderSunken;
    else if (option->state & State_MouseOver)
        colour = kSliderHover;
    drawSliderCapsule(painter, slider, horizontal, colour);
}

void PhotoStyle::drawSpinBox(const QStyleOptionComplex *complex, QPainter *painter,
                             const QWidget *widget) const
{
    const auto *option = qstyleoption_cast<const QStyleOptionSpinBox *>(complex);
    if (!option)
        return;
    const bool enabled = option->state & State_Enabled;
    if (option->frame && (option->subControls & SC_SpinBoxFrame)) {
        const QRect frame = proxy()->subControlRect(CC_SpinBox, option, SC_SpinBoxFrame, widget);
        painter->setPen(kSpinFrame);
        if (!enabled)
            painter->setBrush(kSpinDisabledFill);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // -1 to stay inside the frame.
        painter->drawRect(frame.adjusted(0, 0, -1, -1));
    }
    if (option->subControls & SC_SpinBoxUp)
        drawSpinButton(proxy(), *option, painter, widget, kUpButton);
    if (option->subControls & SC_SpinBoxDown)
        drawSpinButton(proxy(), *option, painter, widget, kDownButton);
}

// Lays out sub page, slider and add page end to end over the full length, with the groove covering
// all of it. An option of another type is left to the base class.
QRect PhotoStyle::scrollBarSubControlRect(const QStyleOptionComplex *complex, SubControl subControl,
                                          const QWidget *widget) const
{
    const auto *option = qstyleoption_cast<const QStyleOptionSlider *>(complex);
    if (!option)
        return KLiteStyle::subControlRect(CC_ScrollBar, complex, subControl, widget);
    const QRect r = option->rect;
    const bool horizontal = option->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    int len = length;
    if (option->maximum != option->minimum) {
        // Widened to 64 bits because maximum minus minimum can overflow an int, as can the product
        // of length and page step below.
        const qint64 range = qint64(option->maximum) - option->minimum;
        // A reversed range with a page step that cancels it would divide by zero.
        const qint64 divisor = range + option->pageStep;
        // The slider's share of the bar is the page's share of the content: length 200, range 0 to
        // 300 and page step 100 give 200 * 100 / 400 = 50.
        len = divisor > 0 ? int(qint64(length) * option->pageStep / divisor) : length;
        const int minimum = proxy()->pixelMetric(PM_ScrollBarSliderMin, option, widget);
        if (len < minimum || range >= 0x40000000)
            len = minimum;
        // On a bar shorter than the minimum slider size the slider fills the bar, which keeps
        // length - len from going negative.
        len = qMin(len, length);
    }
    // The slider can travel only over the length it leaves free. With 200 and 50 as above,
    // position 150 of 300 gives start = 75, so the add page begins at 125 and is 75 long.
    const int start = sliderPositionFromValue(
        option->minimum, option->maximum, option->sliderPosition, length - len, option->upsideDown);
    QRect result;
    switch (subControl) {
    case SC_ScrollBarAddPage:
        result = horizontal ? QRect(start + len, 0, length - start - len, r.height())
                            : QRect(0, start + len, r.width(), length - start - len);
        break;
    case SC_ScrollBarSubPage:
        result = horizontal ? QRect(0, 0, start, r.height()) : QRect(0, 0, r.width(), start);
        break;
    case SC_ScrollBarSlider:
        result = horizontal ? QRect(start, 0, len, r.height()) : QRect(0, start, r.width(), len);
        break;
    case SC_ScrollBarGroove:
        result = QRect(0, 0, r.width(), r.height());
        break;
    // The arrow buttons end up here and get an empty rectangle.
    default:
        break;
    }
    // The rectangles above are laid out left to right. In a right-to-left layout this mirrors
    // them: a slider at 0 with width 50 in a bar of 200 moves to 150.
    return visualRect(option->direction, r, result);
}
