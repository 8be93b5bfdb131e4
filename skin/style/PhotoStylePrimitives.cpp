/*
 * Paints the rounded menu background, its outline and the soft shadow round a widget. Fill and
 * outline share the rectangle from menuPanelRect and take their colours from the skin option that
 * menuSkin gets out of the style option, or fixed colours when there is none. The shadow is put
 * together from four side bands and four corner pieces, which drawShadowSide and drawShadowCorner
 * paint.
 */
#include "platform/suite/DpiScale.h"
#include "skin/options/KSkinOptionMenuItem.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/SoftShadowPainter.h"
#include "skin/widgets/SkinStyleOptionMenuItem.h"
#include "skin/widgets/SkinStyleOptionShadow.h"

#include <QPainter>

namespace {

// Null for an option that is not a menu item option, since qstyleoption_cast checks the type
// before from() reads it.
const skin::KSkinOptionMenuItem *menuSkin(const QStyleOption *option)
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    return item ? SkinStyleOptionMenuItem::from(*item).skinOption : nullptr;
}

} // namespace

QRectF PhotoStyle::menuPanelRect(const QStyleOption *option, const QWidget *widget) const
{
    const int p = pixelMetric(PM_MenuPanelWidth, option, widget);
    return QRectF(option->rect.adjusted(p, p, -p, -p));
}

void PhotoStyle::drawSkinMenuPanel(const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (!option)
        return;
    const skin::KSkinOptionMenuItem *skin = menuSkin(option);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(skin ? skin->bg() : QColor(Qt::white));
    painter->drawRoundedRect(menuPanelRect(option, widget), dpiScaled(4), dpiScaled(4),
                             Qt::AbsoluteSize);
    painter->restore();
}

void PhotoStyle::drawSkinMenuFrame(const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (!option)
        return;
    const skin::KSkinOptionMenuItem *skin = menuSkin(option);
    painter->save();
    // The pen is centred on the edge that the panel is filled to, so the rectangle and radius here
    // must stay the same as in drawSkinMenuPanel.
    painter->setPen(QPen(skin ? skin->frame() : QColor(0xbf, 0xbf, 0xbf), dpiScaleFactor()));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(menuPanelRect(option, widget), dpiScaled(4), dpiScaled(4),
                             Qt::AbsoluteSize);
    painter->restore();
}

void PhotoStyle::drawShadowBorder(const QStyleOption *styleOption, QPainter *painter,
                                  const QWidget *) const
{
    // The type has to be compared before the static_cast below, which checks nothing itself.
    if (!styleOption || styleOption->type != SkinStyleOptionShadow::Type)
        return;
    const auto &option = *static_cast<const SkinStyleOptionShadow *>(styleOption);
    if (!option.shadowEnabled)
        return;
    const QRect &R = option.rect;
    const int W = R.width();
    const int H = R.height();
    // A width of 0 gives r = -1, so all bands and corners come out empty and nothing is painted; a
    // negative width counts as 0.
    const int w = qMax(0, option.shadowWidth);
    const int r = w - 1;
    const double o = option.opacity;
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::NoBrush);
    // The two corners are passed in the direction in which the side code runs: top to bottom here,
    // left to right for the top, bottom to top for the right and right to left for the bottom.
    drawShadowSide(painter, option.left, option.topLeft, option.bottomLeft, o,
                   QRect(1, w, r, H - w - 1), 30, 0);
    drawShadowSide(painter, option.top, option.topLeft, option.topRight, o,
                   QRect(w, 1, W - 2 - r, r), 30, 1);
    drawShadowSide(painter, option.right, option.bottomRight, option.topRight, o,
                   QRect(R.right() - r, w, r, H - w - 1), 30, 2);
    drawShadowSide(painter, option.bottom, option.bottomRight, option.bottomLeft, o,
                   QRect(w, H - w, W - 2 - r, w), 15, 3);
    drawShadowCorner(painter, QRect(R.left() + 1, R.top() + 1, r, r), option.topLeft, o);
    drawShadowCorner(painter, QRect(R.right() - r - 1, R.top() + 1, r, r), option.topRight, o);
    drawShadowCorner(painter, QRect(R.left() + 1, R.bottom() - w, r, w), option.bottomLeft, o);
    drawShadowCorner(painter, QRect(R.right() - r - 1, R.bottom() - w, r, w), option.bottomRight,
                     o);
}
