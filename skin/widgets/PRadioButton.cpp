/*
 * Draws a radio button through the skin style's check-label element, with an icon supplied from
 * outside. The setters store their value and ask for a repaint or a new layout; sizeHint computes
 * the width from the same icon size and gap that paintEvent hands to the style. A skin-changed
 * event leads to applySkin, which rewrites two palette colours and repaints.
 */
#include "skin/widgets/PRadioButton.h"

#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinTileHost.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinIcons.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QPainter>

PRadioButton::PRadioButton(const QString &text, QWidget *parent, const QIcon &icon)
    : QRadioButton(text, parent)
    , m_icon(icon)
    , m_iconSize(dpiScaled(16), dpiScaled(16))
    , m_iconSpacing(dpiScaled(4))
{
}

void PRadioButton::setStateIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void PRadioButton::setExtraText(const QString &text)
{
    m_extraText = text;
    // The extra text widens the size hint, so the layout has to ask for it again. A new icon is
    // drawn at the fixed icon size and needs only a repaint.
    updateGeometry();
}

QSize PRadioButton::sizeHint() const
{
    QSize hint = QRadioButton::sizeHint();
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics(font());
    // Only the width of the base hint is replaced. With no margins, a 16 pixel icon, a 4 pixel gap
    // and a 40 pixel label it is 60; an extra text of 30 pixels makes it 90.
    int width = margins.left() + margins.right() + m_iconSize.width()
        + metrics.horizontalAdvance(text()) + m_iconSpacing;
    if (!m_extraText.isEmpty())
        width += metrics.horizontalAdvance(m_extraText);
    hint.setWidth(width);
    return hint;
}

void PRadioButton::applySkin()
{
    // Without an option tree the palette keeps its colours.
    if (const PhotoOptionRoot *root = applicationOptionRoot()) {
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, root->zqDialog()->tx_primary());
        colours.setColor(QPalette::ToolTipText,
                         SkinTileHost::isDarkSkin() ? root->zqDialog()->tx_fourth()
                                                    : root->zqDialog()->tx_six());
        setPalette(colours);
    }
    update();
}

bool PRadioButton::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applySkin();
        return true;
    }
    return QRadioButton::event(event);
}

void PRadioButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SkinStyleOptionButton option;
    initStyleOption(&option);
    // These assignments must follow initStyleOption, which fills in the button's own icon and icon
    // size and would overwrite them.
    option.icon = m_icon;
    option.iconSize = m_iconSize;
    option.spacing = m_iconSpacing;
    option.font = font();
    option.margins = contentsMargins();
    style()->drawControl(PhotoStyleElement::CE_SkinCheckLabel, &option, &painter, this);
}
