/*
 * Draws a small frameless tip window by hand: a rounded box with one text centred in it. The
 * constructor fixes the height and the font, setText derives the width from the text, and
 * paintEvent fills whatever size results. Colours are fetched from the skin's option tree at every
 * paint, so nothing about them is cached here.
 */
#include "skin/widgets/PvTileToolBarTip.h"

#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/PhotoOptionZqToolTip.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/widgets/SkinIcons.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kSideMargin = 8;
constexpr int kTopBottomMargin = 2;
constexpr int kHeight = 24;
constexpr int kFontPixelSize = 12;
constexpr int kCornerRadius = 4;
// Both side margins together, scaled as one length.
constexpr int kTextPadding = 16;

// Null when the lookup yields nothing or an option of another type; paintEvent then draws nothing.
const PhotoOptionZqToolTip *toolTipOption()
{
    return qobject_cast<const PhotoOptionZqToolTip *>(
        skin::findOption(applicationOptionRoot(), QByteArrayLiteral("ZqToolTip")));
}

} // namespace

PvTileToolBarTip::PvTileToolBarTip(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    // Leaves the window see-through outside the rounded box, so the corners do not show as a
    // filled rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(dpiScaled(kSideMargin), dpiScaled(kTopBottomMargin), dpiScaled(kSideMargin),
                       dpiScaled(kTopBottomMargin));
    setFixedHeight(dpiScaled(kHeight));
    m_font.setPixelSize(dpiScaled(kFontPixelSize));
}

PvTileToolBarTip::~PvTileToolBarTip() = default;

void PvTileToolBarTip::setText(const QString &text)
{
    m_text = text;
    // Measured with m_font, the font paintEvent draws with, so the two must stay the same. At a
    // scale of 1, a text 50 pixels wide gives a window of 50 + 16 = 66.
    setFixedWidth(QFontMetrics(m_font).horizontalAdvance(m_text) + dpiScaled(kTextPadding));
    update();
}

void PvTileToolBarTip::paintEvent(QPaintEvent *)
{
    // Without the program's style there are no tip colours to paint with.
    const PhotoOptionZqToolTip *option = toolTipOption();
    if (!option)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.save();
    painter.setPen(option->bd());
    painter.setBrush(option->bg());
    // Pulls the box in on each side so that its outline is not cut off at the window's edge.
    const int inset = dpiScaled(1);
    painter.drawRoundedRect(rect().adjusted(inset, inset, -inset, -inset), dpiScaled(kCornerRadius),
                            dpiScaled(kCornerRadius), Qt::AbsoluteSize);
    painter.restore();

    painter.save();
    painter.setFont(m_font);
    painter.setPen(option->tx());
    painter.drawText(rect().marginsRemoved(contentsMargins()),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextWordWrap,
                     m_text);
    painter.restore();
}
