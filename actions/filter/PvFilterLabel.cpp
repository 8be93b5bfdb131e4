/*
 * Draws a selectable entry as a rounded background behind a child label, and reports left clicks
 * by type. A press selects and repaints the entry at once; the release emits clicked, and the
 * receiver is left to clear the other entries through setSelected. Hover and selection are plain
 * flags that paintEvent turns into a colour, so each change of them is followed by update().
 */
#include "actions/filter/PvFilterLabel.h"

#include "actions/filter/PanelSkin.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

// The folder entry starts selected, to match the page stack, which opens on the folder page.
PvFilterLabel::PvFilterLabel(const PanelSkin &skin, PictureFilterType type, QWidget *parent)
    : QLabel(parent)
    , m_skin(skin)
    , m_type(type)
    , m_selected(type == PictureFilterFolder)
{
    registerSkinWidget(m_skinHandle, this);
    setFixedSize(dpiScaled(120), dpiScaled(30));
    QFont font;
    font.setPixelSize(dpiScaled(12));
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setContentsMargins(dpiScaled(12), 0, 0, 0);
    layout->setSpacing(0);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setProperty("qtspyName", QStringLiteral("PvFilterItemWidget_NameLabel"));
    m_nameLabel->setFixedHeight(dpiScaled(30));
    m_nameLabel->setFont(font);
    switch (type) {
    case PictureFilterFolder:
        m_nameLabel->setText(tr("folder"));
        break;
    case PictureFilterSize:
        m_nameLabel->setText(tr("pic size"));
        break;
    case PictureFilterFormat:
        m_nameLabel->setText(tr("format"));
        break;
    }
    layout->addWidget(m_nameLabel);
    applyColours();
}

PvFilterLabel::~PvFilterLabel()
{
    // Gives back the handle registered in the constructor, so no registration outlives the widget.
    unregisterSkinWidget(m_skinHandle);
}

void PvFilterLabel::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void PvFilterLabel::applyColours()
{
    m_nameLabel->setStyleSheet(m_skin.isDarkSkin()
                                   ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 0.8);}")
                                   : QStringLiteral("QLabel{color:#333840;}"));
}

bool PvFilterLabel::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applyColours();
        // Handled here and not passed on to QLabel.
        return true;
    }
    return QLabel::event(event);
}

void PvFilterLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_selected = true;
    update();
}

void PvFilterLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(m_type);
}

void PvFilterLabel::enterEvent(QEvent *)
{
    m_hovered = true;
    update();
}

void PvFilterLabel::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

// The base class is not called, because the text belongs to the child label and only the
// background is drawn here. Selection wins over hover when both are set, and with neither nothing
// is painted.
void PvFilterLabel::paintEvent(QPaintEvent *)
{
    if (!m_selected && !m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_skin.colour("PictureFilterSetting", m_selected ? "bgclicked" : "bghover"));
    const qreal radius = dpiScaled(6);
    painter.drawRoundedRect(rect(), radius, radius);
}
