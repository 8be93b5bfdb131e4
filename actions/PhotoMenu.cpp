/*
 * Draws a menu through the application style and controls which entries it shows and where. Each
 * show takes out the entries the entry control hides, may shift the menu, and clears the
 * outside-press flag; each hide puts the entries back. While painting, paintEvent hands one region
 * to paintItems and paintTearOff, which cut out what they cover, and the rest gets the empty-area
 * fill.
 */
#include "actions/PhotoMenu.h"

#include "platform/suite/DpiScale.h"
#include "platform/suite/EntryControl.h"
#include "skin/application/KEvent.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinStyleOptionMenuItem.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// Under a parent with a style sheet, the widget's style is Qt's style-sheet wrapper, which
// hides the skin: the application's style still holds it.
const PhotoStyle *photoStyle(const QWidget *widget)
{
    if (const auto *own = qobject_cast<const PhotoStyle *>(widget->style()))
        return own;
    return qobject_cast<const PhotoStyle *>(QApplication::style());
}

} // namespace

PhotoMenu::PhotoMenu(QWidget *parent)
    : skin::KMenu(true, parent)
{
    registerSkinWidget(m_skinRegistration, this);
    setMaximumWidth(dpiScaled(800));
    const int margin = dpiScaled(8);
    setContentsMargins(margin, margin, margin, margin);
    QFont menuFont = font();
    menuFont.setPixelSize(dpiScaled(13));
    setFont(menuFont);
    // A widget holds a single graphics effect, so a drop shadow the base class has already set is
    // adjusted rather than replaced.
    m_shadow = qobject_cast<QGraphicsDropShadowEffect *>(graphicsEffect());
    if (!m_shadow) {
        m_shadow = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(m_shadow);
    }
    m_shadow->setBlurRadius(dpiScaled(12));
    m_shadow->setOffset(0, dpiScaled(4));
    m_shadow->setColor(QColor(0, 0, 0, 51));
    // A virtual call from a constructor runs this class's version, so a subclass that overrides
    // updateSkin has to call its own once it is constructed.
    updateSkin();
}

PhotoMenu::~PhotoMenu()
{
    unregisterSkinWidget(m_skinRegistration);
}

void PhotoMenu::setMenuItemOption(const QString &name)
{
    const PhotoStyle *style = photoStyle(this);
    PhotoOptionRoot *root = style ? style->optionRoot() : nullptr;
    skin::KSkinOptionMenuItem *fallback = root ? root->zqMenu() : nullptr;
    // An empty name takes the zqMenu option directly. Without the program's style that leaves a
    // null option, and paintEvent repeats the lookup at each paint until one is found.
    m_itemOption
        = name.isEmpty() ? fallback : skin::findMenuItemOption(root, name.toLatin1(), fallback);
}

void PhotoMenu::updateSkin()
{
    const PhotoStyle *style = photoStyle(this);
    PhotoSkinResourceLoader *loader = style ? style->resourceLoader() : nullptr;
    if (!loader)
        return;
    const QSize size(dpiScaled(16), dpiScaled(16));
    setProperty("arrowIcon",
                loader->getIconPool(QStringLiteral("rightmenu/rightArrow"), size, IconStyle(0),
                                    QStringLiteral("zq-icon-primary")));
}

void PhotoMenu::mousePressEvent(QMouseEvent *event)
{
    // A shown popup also receives presses beyond its edges. As the menu is a window, geometry() is
    // in screen coordinates like globalPos(). The flag is set before the base handler, which may
    // close the menu, so code run by the closing can already read it.
    if (isVisible() && !geometry().contains(event->globalPos()))
        m_pressedOutside = true;
    skin::KMenu::mousePressEvent(event);
}

void PhotoMenu::showEvent(QShowEvent *event)
{
    // Entries go before the placement, because adjustPlacement works with the height of what is
    // left.
    hideControlledEntries();
    if (m_adjustOnShow)
        adjustPlacement();
    skin::KMenu::showEvent(event);
    m_pressedOutside = false;
}

void PhotoMenu::hideEvent(QHideEvent *event)
{
    restoreHiddenEntries();
    skin::KMenu::hideEvent(event);
}

void PhotoMenu::hideControlledEntries()
{
    if (!m_entryControl || actions().isEmpty())
        return;
    QList<QAction *> walk = actions();
    // A removal moves the next entry to the same index, so i advances only past entries that stay.
    // Each hidden entry is stored with the one then after it, hidden or not: for A, B, C, D with B
    // and C hidden, the pairs are (C, B) and (D, C). Put back in reverse, C goes before D and then
    // B before C.
    for (int i = 0; i < walk.size();) {
        QAction *action = walk.at(i);
        if (!action
            || !m_entryControl->isMenuEntryHidden(action->property("controlName").toString())) {
            ++i;
            continue;
        }
        walk.removeAt(i);
        QAction *follower = i < walk.size() ? walk.at(i) : nullptr;
        m_hiddenEntries.append(qMakePair(QPointer<QAction>(follower), QPointer<QAction>(action)));
    }
    for (const auto &entry : qAsConst(m_hiddenEntries))
        removeAction(entry.second);
    setFixedHeight(sizeHint().height());
}

// Last taken out, first put back: an entry hidden together with the one after it then finds
// that one in place again.
void PhotoMenu::restoreHiddenEntries()
{
    for (auto entry = m_hiddenEntries.crbegin(); entry != m_hiddenEntries.crend(); ++entry) {
        // The action was deleted while it was out of the menu.
        if (!entry->second)
            continue;
        // An entry whose follower is gone, has left the menu or never existed goes to the end.
        if (entry->first && actions().contains(entry->first))
            insertAction(entry->first, entry->second);
        else
            addAction(entry->second);
    }
    m_hiddenEntries.clear();
}

void PhotoMenu::adjustPlacement()
{
    const QPoint at = pos();
    const int height = sizeHint().height();
    const QScreen *screen = QGuiApplication::screenAt(at);
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    int y = int(at.y() + contentsMargins().top() + 0.5 * dpiScaled(4));
    const int x = at.x() + dpiScaled(4);
    // With unscaled metrics, a menu 400 high at y 800 first moves to 810; if the area's bottom is
    // 1039, it is then raised to 639. A menu taller than the area is not raised and keeps the
    // lower position.
    if (height > 0 && y + height > area.bottom()) {
        const int raised = area.bottom() - height;
        if (raised > 0 && raised > area.top())
            y = raised;
    }
    move(x, y);
}

bool PhotoMenu::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        updateSkin();
        return true;
    }
    return skin::KMenu::event(event);
}

void PhotoMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRegion emptyArea(rect());
    if (!m_itemOption)
        setMenuItemOption(QString());
    if (m_itemOption) {
        // The panel is never see-through, whatever alpha the skin gave it.
        QColor background = m_itemOption->bg();
        background.setAlpha(255);
        m_itemOption->setBg(background);
    }
    SkinStyleOptionMenuItem panel;
    panel.initFrom(this);
    panel.skinOption = m_itemOption;
    style()->drawPrimitive(PhotoStyleElement::PE_SkinMenuPanel, &panel, &painter, this);
    style()->drawPrimitive(PhotoStyleElement::PE_SkinMenuFrame, &panel, &painter, this);
    paintItems(painter, emptyArea);
    if (isTearOffEnabled())
        paintTearOff(painter, emptyArea);
    // Clips to what neither an item nor the tear-off strip covered; without this the fill would
    // paint over them.
    painter.setClipRegion(emptyArea);
    QStyleOptionMenuItem empty;
    empty.initFrom(this);
    empty.state = QStyle::State_None;
    empty.menuItemType = QStyleOptionMenuItem::EmptyArea;
    empty.checkType = QStyleOptionMenuItem::NotCheckable;
    empty.rect = rect();
    style()->drawControl(QStyle::CE_MenuEmptyArea, &empty, &painter, this);
}

void PhotoMenu::paintItems(QPainter &painter, QRegion &emptyArea)
{
    const int fw = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const QMargins margins = contentsMargins();
    // A menu 200 wide with a panel width of 1 and side margins of 8 leaves 182 for an item; wider
    // ones are cut to that.
    const int innerWidth = width() - 2 * fw - margins.right() - margins.left();
    for (QAction *action : actions()) {
        QRect area = actionGeometry(action);
        if (!area.isValid())
            continue;
        if (area.width() > innerWidth)
            area.setWidth(innerWidth);
        emptyArea -= area;
        painter.setClipRect(area);
        SkinStyleOptionMenuItem item;
        initStyleOption(&item, action);
        item.rect = area;
        item.skinOption = m_itemOption;
        // An action without the property gives false, which clears what the previous item left on
        // the menu.
        for (const char *flag : { "itIsNewer", "showLine", "customStyle" })
            setProperty(flag, action->property(flag).toBool());
        style()->drawControl(PhotoStyleElement::CE_SkinMenuItem, &item, &painter, this);
    }
}

void PhotoMenu::paintTearOff(QPainter &painter, QRegion &emptyArea)
{
    const int fw = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    QStyleOptionMenuItem strip;
    strip.initFrom(this);
    strip.menuItemType = QStyleOptionMenuItem::TearOff;
    strip.checkType = QStyleOptionMenuItem::NotCheckable;
    // The strip sits inside the panel's frame, and below it is drawn as selected while the
    // torn-off menu is showing.
    strip.rect = QRect(fw, fw, width() - 2 * fw,
                       style()->pixelMetric(QStyle::PM_MenuTearoffHeight, &strip, this));
    if (isTearOffMenuVisible())
        strip.state |= QStyle::State_Selected;
    emptyArea -= strip.rect;
    painter.setClipRect(strip.rect);
    style()->drawControl(QStyle::CE_MenuTearoff, &strip, &painter, this);
}
