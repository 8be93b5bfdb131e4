/*
 * Draws one menu entry from a QStyleOptionMenuItem. drawSkinMenuItem picks the skin, gathers
 * geometry and state into a MenuItemFrame and hands that to the helpers. A separator is drawn
 * alone; other entries are built up from hover background, check mark, icon, label with shortcut,
 * and submenu arrow. Several looks are switched by dynamic properties of the menu widget. The
 * margins and column widths used here have to match those photoMenuItemSize reserves for a
 * PhotoMenu.
 */
#include "platform/suite/DpiScale.h"
#include "platform/suite/RightToLeft.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/widgets/SkinStyleOptionMenuItem.h"

#include <QPainter>
#include <QVariant>
#include <QWidget>

namespace {

// Used for disabled entries whose option sets fixedDisabledColour, in place of a palette colour.
const QColor kFixedDisabledText(0x9f, 0x9f, 0x9f);
const QColor kCheckedText(QStringLiteral("#6977F8"));

// A missing widget and a property that was never set both read as false.
bool widgetFlag(const QWidget *widget, const char *name)
{
    return widget && widget->property(name).toBool();
}

// The item's geometry and state, read once from the option.
struct MenuItemFrame
{
    // Both references point at objects held by drawSkinMenuItem or the option tree, so a frame
    // must not be kept beyond the call that built it.
    const SkinStyleOptionMenuItem &option;
    const skin::KSkinOptionMenuItem &skin;
    // True when the option brought its own skin rather than using the shared one. Only then are
    // the skin's separator background and font colour applied.
    bool ownSkin;
    // Width of the column shared by check mark and icon. It can be zero or negative, which means
    // there is no column and the label is not indented.
    int checkWidth;
    bool checked;
    bool selected;
    bool enabled;
};

void drawSeparator(QPainter *painter, const MenuItemFrame &item, const QWidget *widget)
{
    const QRect &r = item.option.rect;
    const int y = r.y() + r.height() / 2;
    // A menu with the full-width flag runs its separators from edge to edge.
    const bool fullWidth
        = widget && widget->inherits("PhotoMenu") && widget->property("styleFlag").toBool();
    const int left = fullWidth ? r.x() : r.x() + dpiScaled(8);
    const int right = fullWidth ? r.x() + r.width() : (r.x() + r.width()) - dpiScaled(8);
    painter->save();
    // With smoothing off, the thin horizontal line stays sharp instead of being spread over two
    // pixel rows.
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (item.ownSkin)
        painter->fillRect(r, item.skin.separatorBg());
    painter->setPen(QPen(QBrush(item.skin.separator()), dpiScaled(1), Qt::SolidLine, Qt::SquareCap,
                         Qt::RoundJoin));
    painter->drawLine(left, y, right, y);
    painter->restore();
}

void drawHover(QPainter *painter, const MenuItemFrame &item)
{
    // At scale 1 this takes 2 pixels off the top and the bottom, so an entry 36 high gets a
    // highlight 32 high and neighbouring highlights never touch.
    const qreal inset = dpiScaled(4) * 0.5;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(item.skin.hover());
    painter->drawRoundedRect(QRectF(item.option.rect).adjusted(0, inset, 0, -inset), dpiScaled(4),
                             dpiScaled(4));
    painter->restore();
}

// Centres the icon in the check column. It is painted after the check mark, so where an entry has
// both, the icon lies on top.
void drawItemIcon(const QStyle *style, QPainter *painter, const MenuItemFrame &item,
                  const QRect &checkRect, const QWidget *widget)
{
    const QIcon::Mode mode = !item.enabled ? QIcon::Disabled
        : item.selected                    ? QIcon::Active
                                           : QIcon::Normal;
    const int extent = style->pixelMetric(QStyle::PM_SmallIconSize, &item.option, widget);
    const QPixmap pixmap = item.option.icon.pixmap(QSize(extent, extent), mode,
                                                   item.checked ? QIcon::On : QIcon::Off);
    // Converts the pixmap's device pixels to logical ones, so that a high-resolution icon is not
    // drawn too large.
    QRect target(QPoint(), pixmap.size() / pixmap.devicePixelRatio());
    target.moveCenter(checkRect.center());
    painter->setPen(item.option.palette.text().color());
    painter->drawPixmap(target, pixmap);
}

// The order of the tests decides. A disabled entry without the fixed colour falls through, so if
// it is checked it still gets the checked colour.
QColor labelColour(const MenuItemFrame &item)
{
    if (!item.enabled && item.option.fixedDisabledColour)
        return kFixedDisabledText;
    if (item.checked)
        return kCheckedText;
    if (item.ownSkin)
        return item.skin.fontColor();
    return item.option.palette.buttonText().color();
}

void drawLabelAndShortcut(QPainter *painter, const MenuItemFrame &item, int textFlags,
                          const QWidget *widget)
{
    const SkinStyleOptionMenuItem &option = item.option;
    const QRect &r = option.rect;
    // The text holds label and shortcut with a tab between them: "Open\tCtrl+O" splits into "Open"
    // and "Ctrl+O". Without a tab the whole text is the label.
    const int tab = option.text.indexOf(QLatin1Char('\t'));
    const QString label = tab < 0 ? option.text : option.text.left(tab);
    const QString shortcut = tab < 0 ? QString() : option.text.mid(tab + 1);
    const QRect bounds = option.fontMetrics.boundingRect(
        QRect(), Qt::TextShowMnemonic | Qt::TextSingleLine, label);
    // With a 16 wide column at scale 1, the label starts at 8 + 16 + 6 = 30 pixels from the left
    // edge; without a column it starts at 8.
    const int indent = item.checkWidth > 0 ? item.checkWidth + dpiScaled(6) : 0;
    const QRect labelRect = QStyle::visualRect(
        option.direction, r,
        QRect(r.x() + dpiScaled(8) + indent, r.y(), bounds.width(), r.height()));
    QFont font = option.font;
    // The label was measured with the option's regular metrics, so bold text may be wider than
    // labelRect. It still shows in full because the caller's flags include TextDontClip. The
    // shortcut is drawn in this font too.
    if (option.menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    painter->setFont(font);
    painter->setPen(labelColour(item));
    painter->drawText(labelRect, textFlags | Qt::AlignLeft, label);

    if (widgetFlag(widget, "itIsNewer")) {
        // A square with a radius of half its side is a circle. It sits 3 scaled pixels after the
        // label, level with the top of the text.
        const int dot = dpiScaled(5);
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::red);
        painter->drawRoundedRect(QRectF(labelRect.left() + bounds.width() + dpiScaled(3),
                                        labelRect.top() + (r.height() - bounds.height()) / 2, dot,
                                        dot),
                                 dot / 2.0, dot / 2.0);
        painter->restore();
    }
    if (shortcut.isEmpty())
        return;
    // The column is tabWidth wide and ends 8 scaled pixels before the right edge: in an entry 200
    // wide with tabWidth 50 it covers 142 to 192 before mirroring.
    const QRect shortcutRect
        = QStyle::visualRect(option.direction, r,
                             QRect((r.x() + r.width() - option.tabWidth) - dpiScaled(8), r.y(),
                                   option.tabWidth, r.height()));
    if (item.enabled)
        painter->setPen(item.skin.shortcut());
    else if (option.fixedDisabledColour)
        painter->setPen(kFixedDisabledText);
    else
        painter->setPen(option.palette.buttonText().color());
    // visualAlignment has already turned right into left for a right-to-left program, and
    // AlignAbsolute prevents Qt from turning it a second time.
    painter->drawText(shortcutRect,
                      int(QStyle::visualAlignment(
                          isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, Qt::AlignRight))
                          | textFlags | Qt::AlignAbsolute,
                      shortcut);
}

void drawSubMenuArrow(const QStyle *style, QPainter *painter, const MenuItemFrame &item,
                      const QWidget *widget)
{
    const SkinStyleOptionMenuItem &option = item.option;
    const QRect &r = option.rect;
    // At scale 1, an entry 200 wide and 36 high has its arrow area at x 176, y 8, 16 wide and 20
    // high, mirrored for right to left.
    const QRect arrowRect = QStyle::visualRect(
        option.direction, r,
        QRect((r.x() + r.width() - dpiScaled(16)) - dpiScaled(8),
              r.y() + (r.height() - dpiScaled(20)) / 2, dpiScaled(16), dpiScaled(20)));
    // The divider before the arrow disappears while the entry is selected.
    if (widgetFlag(widget, "showLine") && !item.selected) {
        const int x = arrowRect.x() - dpiScaled(2);
        painter->save();
        painter->setPen(QPen(item.skin.separator(), dpiScaled(1)));
        painter->drawLine(x, arrowRect.top(), x, arrowRect.top() + arrowRect.height());
        painter->restore();
    }
    painter->setRenderHint(QPainter::Antialiasing);
    // A menu can supply its own arrow picture through this property. If it is absent, the value is
    // a null icon and the style's arrow primitive is used below.
    const QIcon arrow = widget ? widget->property("arrowIcon").value<QIcon>() : QIcon();
    if (!arrow.isNull()) {
        const QIcon::Mode mode = !item.enabled ? QIcon::Disabled
            : item.selected                    ? QIcon::Active
                                               : QIcon::Normal;
        arrow.paint(painter, arrowRect, Qt::AlignCenter, mode, QIcon::Off);
        return;
    }
    // Copies just the QStyleOption part, then narrows the rectangle and reduces the state to
    // enabled or not, so the arrow primitive does not see that the entry is selected.
    QStyleOption arrowOption = option;
    arrowOption.rect = arrowRect;
    arrowOption.state = item.enabled ? QStyle::State_Enabled : QStyle::State_None;
    const QStyle::PrimitiveElement element = option.direction == Qt::RightToLeft
        ? QStyle::PE_IndicatorArrowLeft
        : QStyle::PE_IndicatorArrowRight;
    style->drawPrimitive(element, &arrowOption, painter, widget);
}

} // namespace

// Without a resource loader the icon is null and paints nothing; a checked entry is then marked by
// its label colour alone.
QIcon PhotoStyle::menuCheckIcon() const
{
    if (!m_resourceLoader)
        return QIcon();
    const QSize size(dpiScaled(16), dpiScaled(16));
    return m_resourceLoader->getIconPool(QStringLiteral("menuitem-check"), size, IconStyle(0),
                                         QStringLiteral("zq-icon-primary"));
}

void PhotoStyle::drawSkinMenuItem(const QStyleOption *styleOption, QPainter *painter,
                                  const QWidget *widget) const
{
    const auto *plain = qstyleoption_cast<const QStyleOptionMenuItem *>(styleOption);
    if (!plain)
        return;
    const SkinStyleOptionMenuItem record = SkinStyleOptionMenuItem::from(*plain);
    const SkinStyleOptionMenuItem *option = &record;
    // The option's own skin comes first, then the shared one from the option tree. With neither,
    // the entry is not drawn at all.
    const bool ownSkin = option->skinOption != nullptr;
    const skin::KSkinOptionMenuItem *skin = ownSkin ? option->skinOption
        : m_optionRoot                              ? m_optionRoot->menuItem()
                                                    : nullptr;
    if (!skin)
        return;
    // The values follow the order of the fields. Without checkable items the column is
    // maxIconWidth - 4, so a menu without icons and a maxIconWidth of 0 yields -4, meaning no
    // column.
    const MenuItemFrame item {
        *option,
        *skin,
        ownSkin,
        option->menuHasCheckableItems ? dpiScaled(16) : option->maxIconWidth - 4,
        option->checkType != QStyleOptionMenuItem::NotCheckable && option->checked,
        bool(option->state & State_Selected),
        bool(option->state & State_Enabled),
    };
    if (option->menuItemType == QStyleOptionMenuItem::Separator) {
        drawSeparator(painter, item, widget);
        return;
    }
    const QRect &r = option->rect;
    const QRect checkRect = visualRect(
        option->direction, r, QRect(r.x() + dpiScaled(8), r.y(), item.checkWidth, r.height()));
    // This flag turns off both the hover background and the submenu arrow, leaving those to the
    // menu.
    const bool customStyle = widgetFlag(widget, "customStyle");
    // Tall items are cards of their own and keep their look when hovered.
    if (item.selected && !customStyle && r.height() < dpiScaled(70))
        drawHover(painter, item);
    if (item.checked)
        menuCheckIcon().paint(painter, checkRect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    if (!option->icon.isNull())
        drawItemIcon(proxy(), painter, item, checkRect, widget);
    if (!option->text.isEmpty()) {
        int textFlags
            = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic;
        if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget))
            textFlags |= Qt::TextHideMnemonic;
        drawLabelAndShortcut(painter, item, textFlags, widget);
    }
    if (option->menuItemType == QStyleOptionMenuItem::SubMenu && !customStyle)
        drawSubMenuArrow(proxy(), painter, item, widget);
}
