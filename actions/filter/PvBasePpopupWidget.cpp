/*
 * Draws the translucent, frameless window that the drop-down lists are built on. The constructor
 * registers it for skin changes and gives it a drop shadow. A skin change reads the shadow's
 * colour again, while paintEvent() asks the skin for the card's colours at each paint.
 */
#include "actions/filter/PvBasePpopupWidget.h"

#include "actions/filter/PanelSkin.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace {
constexpr char kOption[] = "ComboBoxItemBtn";
}

PvBasePpopupWidget::PvBasePpopupWidget(const PanelSkin &skin, QWidget *parent)
    : QWidget(parent)
    , m_skin(skin)
{
    registerSkinWidget(m_skinHandle, this);
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the window must not activate it, or the button that opened it would lose the focus
    // and close it again.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, 0);
    m_shadow->setBlurRadius(8.0);
    setGraphicsEffect(m_shadow);
    const int margin = dpiScaled(8);
    // These transparent margins leave room for the shadow; paintEvent() takes the same margins off
    // to find the card.
    setContentsMargins(margin, margin, margin, margin);
    applyShadowColour();
}

PvBasePpopupWidget::~PvBasePpopupWidget()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvBasePpopupWidget::applyShadowColour()
{
    if (m_shadow)
        m_shadow->setColor(m_skin.colour(kOption, "shadow"));
}

bool PvBasePpopupWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applyShadowColour();
        return true;
    }
    return QWidget::event(event);
}

void PvBasePpopupWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_skin.colour(kOption, "bd"), 1));
    painter.setBrush(m_skin.colour(kOption, "bg"));
    const QMargins margins = contentsMargins();
    painter.drawRoundedRect(rect().marginsRemoved(margins), 8, 8);
}
