#include "browser/sourcepane/PvCommonDirWidget.h"

#include "platform/suite/DpiScale.h"
#include "skin/options/SkinTileHost.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kRowHeight = 32;
constexpr int kCornerRadius = 4;
const QColor kHoverColour(8, 48, 93, 10);
const QColor kSelectedColour(229, 240, 252, 255);
} // namespace

PvCommonDirWidget::PvCommonDirWidget(int kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(dpiScaled(kRowHeight));
    setAcceptDrops(true);
    m_flashTimer.setInterval(kFlashIntervalMs);
    connect(&m_flashTimer, &QTimer::timeout, this, &PvCommonDirWidget::onFlashing);
}

void PvCommonDirWidget::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    restyle();
    update();
}

void PvCommonDirWidget::setExpanded(bool expanded)
{
    m_expanded = expanded;
    restyle();
}

void PvCommonDirWidget::flashing()
{
    if (!isVisible() || m_flashTimer.isActive())
        return;
    m_flashCount = 0;
    m_flashTimer.start();
}

void PvCommonDirWidget::onFlashing()
{
    ++m_flashCount;
    if (m_flashCount < kFlashTicks) {
        const bool odd = m_flashCount % 2 == 1;
        setLit(m_selected ? !odd : odd);
    } else {
        stopFlashing();
    }
    update();
}

void PvCommonDirWidget::stopFlashing()
{
    m_lit = false;
    m_flashCount = 0;
    m_flashTimer.stop();
    applyLabelColour(m_selected);
    update();
}

void PvCommonDirWidget::restyle()
{
    applyLabelColour(m_selected);
}

void PvCommonDirWidget::setLit(bool lit)
{
    m_lit = lit;
    applyLabelColour(lit);
    update();
}

void PvCommonDirWidget::applyLabelColour(bool on)
{
    if (!m_nameLabel)
        return;
    if (SkinTileHost::isDarkSkin())
        m_nameLabel->setStyleSheet(on ? QStringLiteral("QLabel{color:#4283D6;}")
                                      : QStringLiteral("QLabel{color:rgba(245, 249, 255, 0.8);}"));
    else
        m_nameLabel->setStyleSheet(on ? QStringLiteral("QLabel{color:#2C71FA;}")
                                      : QStringLiteral("QLabel{color:#333840;}"));
}

void PvCommonDirWidget::paintEvent(QPaintEvent *)
{
    QColor fill;
    if (m_selected || m_lit)
        fill = kSelectedColour;
    else if (m_hovered)
        fill = kHoverColour;
    else
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(rect(), dpiScaled(kCornerRadius), dpiScaled(kCornerRadius));
    painter.fillPath(path, fill);
}

void PvCommonDirWidget::enterEvent(QEvent *event)
{
    m_hovered = true;
    setCursor(Qt::ArrowCursor);
    update();
    QWidget::enterEvent(event);
}

void PvCommonDirWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void PvCommonDirWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_selected) {
        m_selected = true;
        restyle();
    }
    update();
    QWidget::mousePressEvent(event);
}
