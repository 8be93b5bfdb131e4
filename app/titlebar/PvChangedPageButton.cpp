/*
 * Sets up a tall button whose margins leave a small square for drawing, and paints only that
 * square.
 */
#include "app/titlebar/PvChangedPageButton.h"

#include "platform/suite/DpiScale.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QPainter>

PvChangedPageButton::PvChangedPageButton(const QString &iconName, QWidget *parent)
    : KSvgPushButton(iconName.toLatin1().constData(), QSize(dpiScaled(16), dpiScaled(16)), 1,
                     parent)
{
    setFixedSize(dpiScaled(62), dpiScaled(323));
    // The margins leave a square of 32 by 32 at scale 1: 62 - 16 - 14 across and 323 - 211 - 80
    // down.
    setContentsMargins(dpiScaled(16), dpiScaled(211), dpiScaled(14), dpiScaled(80));
    setFocusPolicy(Qt::NoFocus);
    setSkinOption("ZqSecondaryBtn_Black");
    setCursor(Qt::PointingHandCursor);
    setStyleMetrics(dpiScaled(6), dpiScaled(6));
    setPhantomIcon(true);
}

PvChangedPageButton::~PvChangedPageButton() = default;

void PvChangedPageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SkinStyleOptionButton option;
    initStyleOption(&option);
    // Only the drawing shrinks to the square; the widget keeps its full size for mouse input.
    option.rect = contentsRect();
    style()->drawControl(PhotoStyleElement::CE_SkinPushButton, &option, &painter, this);
}
