/*
 * Paints the ordinary button and, when the flag is set, a red badge over it. The badge's place is
 * worked out afresh from the current text, font, icon size and spacing, so it follows changes to
 * them at the next paint.
 */
#include "skin/widgets/RedDotTipPushButton.h"

#include "platform/suite/DpiScale.h"

#include <QFontMetrics>
#include <QPainter>

RedDotTipPushButton::RedDotTipPushButton(const char *iconName, QSize iconSize, const int &iconMode,
                                         QWidget *parent)
    : KSvgPushButton(iconName, iconSize, iconMode, parent)
{
}

void RedDotTipPushButton::setShowRedDot(bool show)
{
    m_showRedDot = show;
}

QRect RedDotTipPushButton::redDotRect() const
{
    // The badge hangs on the corner of the icon-and-text block, not of the button.
    const QPoint centre = rect().center();
    const QSize textSize = QFontMetrics(font()).size(Qt::TextSingleLine, text());
    const QSize icon = iconSize();
    // With an icon 16 wide, a text 40 wide and a spacing of 4, the block is 60 wide and the badge
    // starts 30 right of the centre. A block 16 high puts its top 8 above the centre.
    const int blockWidth = icon.width() + textSize.width() + iconSpacing();
    const int blockHeight = qMax(icon.height(), textSize.height());
    const int edge = dpiScaled(5);
    return QRect(centre.x() + blockWidth / 2, centre.y() - blockHeight / 2, edge, edge);
}

void RedDotTipPushButton::paintEvent(QPaintEvent *)
{
    // The button goes first so that the badge lies on top of it.
    paintButton();
    if (!m_showRedDot)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    const int radius = dpiScaled(2.5);
    painter.drawRoundedRect(redDotRect(), radius, radius);
}
