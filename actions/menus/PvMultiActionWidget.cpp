/*
 * Draws one menu row, an icon followed by a text, and works out the width it needs. setText and
 * setIcon store new content and ask for a repaint. paintEvent and sizeHint use the same margin,
 * icon, gap and text widths, so a change to one has to be made in the other.
 */
#include "actions/menus/PvMultiActionWidget.h"

#include "platform/suite/DpiScale.h"
#include "skin/options/KSkinOptionPushButton.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/widgets/SkinIcons.h"

#include <QPainter>
#include <QVariant>

PvMultiActionWidget::PvMultiActionWidget(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_spacing(dpiScaled(6))
{
    setMouseTracking(true);
    setContentsMargins(dpiScaled(8), 0, 0, 0);
    setFixedHeight(dpiScaled(32) + dpiScaled(4));
    QFont rowFont = font();
    rowFont.setPixelSize(dpiScaled(13));
    setFont(rowFont);
    const QObject *root = applicationOptionRoot();
    // Stays null when the skin has no such option; paintEvent then keeps the painter's default
    // pen.
    m_skinOption = root ? qobject_cast<skin::KSkinOptionPushButton *>(
                       skin::findOption(root, QByteArrayLiteral("ZqMenuIcon")))
                        : nullptr;
}

void PvMultiActionWidget::setText(const QString &text)
{
    m_text = text;
    update();
}

void PvMultiActionWidget::setIcon(const QString &iconName, const QSize &size)
{
    // The icon is rendered here for one size and colour, so a change of skin shows once setIcon is
    // called again, as the cloud menu's updateSkin does.
    m_icon = QIcon(primaryColourIcon(iconName, size).pixmap(size, QIcon::Normal, QIcon::Off));
    m_iconSize = size;
    update();
}

void PvMultiActionWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    QRect area = contentsRect();
    if (hasIcon()) {
        // Centres the icon in the row: unscaled, a height of 36 and an icon of 16 put it at 10.
        painter.drawPixmap(area.left(), (area.height() - m_iconSize.height()) / 2,
                           m_icon.pixmap(m_iconSize));
        area.setLeft(area.left() + m_iconSize.width() + m_spacing);
    }
    if (m_text.isEmpty())
        return;
    if (m_skinOption)
        painter.setPen(m_skinOption->property(isEnabled() ? "tx" : "txdisabled").value<QColor>());
    const QRect textArea(area.left(), area.top(), fontMetrics().horizontalAdvance(m_text),
                         area.height());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

QSize PvMultiActionWidget::sizeHint() const
{
    // Unscaled, a margin of 8, an icon of 16, a gap of 6 and a text of 60 add up to 90.
    int width = contentsMargins().left() + contentsMargins().right();
    if (hasIcon())
        width += m_iconSize.width() + m_spacing;
    if (!m_text.isEmpty())
        width += fontMetrics().horizontalAdvance(m_text);
    return QSize(width, height());
}
