/*
 * Paints a soft shadow in a separate window around a host widget. An event filter on the host
 * turns its moves, resizes, shows, hides and state changes into follow(), which hides the shadow
 * or places it over the host's geometry, grown by m_width and shifted by m_offset. paintEvent()
 * then reverses that placement to find the host in the shadow's own coordinates, cuts it out and
 * draws fading rings around it. The placement and hostRectInShadow() must therefore change
 * together.
 */
#include "app/frame/PhotoShadowBorder.h"

#include "platform/suite/DpiScale.h"
#include "platform/window/Compositing.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

PhotoShadowBorder::PhotoShadowBorder(QWidget *host)
    : QWidget(host,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                  | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_host(host)
    , m_color(13, 13, 13, 51)
    , m_offset(0, dpiScaled(32))
    , m_width(dpiScaled(48))
    , m_compositing(platform::isCompositingActive())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    host->installEventFilter(this);
}

PhotoShadowBorder::~PhotoShadowBorder()
{
    // The QPointer reads null once the host is destroyed, so the filter is removed only from a
    // live widget.
    if (m_host)
        m_host->removeEventFilter(this);
}

void PhotoShadowBorder::setShadowColor(const QColor &color)
{
    m_color = color;
    update();
}

void PhotoShadowBorder::setForceHide(bool forceHide)
{
    m_forceHide = forceHide;
    // Re-evaluates at once, so a shadow that is released again returns without waiting for a host
    // event.
    follow();
}

bool PhotoShadowBorder::isWanted() const
{
    // m_compositing keeps the value read at construction, while the other conditions are read on
    // each call.
    return m_compositing && !m_forceHide && m_host && m_host->isVisible()
        && !(m_host->windowState()
             & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

void PhotoShadowBorder::follow()
{
    if (!isWanted()) {
        hide();
        return;
    }
    const QRect host = m_host->geometry();
    // With a width of 48 and an offset of (0, 32), an 800x600 host at (100, 100) gets an 896x696
    // shadow at (52, 84). The host must be a top-level window, since geometry() is relative to the
    // parent otherwise.
    setGeometry(host.adjusted(-m_width, -m_width, m_width, m_width).translated(m_offset));
    show();
}

QRect PhotoShadowBorder::hostRectInShadow() const
{
    // Inverse of the placement in follow(): with those same numbers the host starts at (48, 16)
    // inside the shadow.
    return QRect(QPoint(m_width, m_width) - m_offset, m_host->size());
}

bool PhotoShadowBorder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            follow();
            break;
        default:
            break;
        }
    }
    // The event is only observed; returning true would keep it from the host.
    return false;
}

void PhotoShadowBorder::paintEvent(QPaintEvent *)
{
    if (!m_host)
        return;
    QPainter painter(this);
    // The frame covers its own rectangle; the shadow may lie above it, so it leaves it clear.
    const QRect hostRect = hostRectInShadow();
    painter.setClipRegion(QRegion(rect()).subtracted(QRegion(hostRect)));
    painter.setBrush(Qt::NoBrush);
    // Shifting by the offset centres the core, at (48, 48) in the example, which leaves m_width
    // pixels on each side for the rings.
    const QRect core = hostRect.translated(m_offset);
    painter.fillRect(core, m_color);
    // Rings that fade out with the square of the distance from the frame's edge.
    for (int ring = 0; ring < m_width; ++ring) {
        // Ring 24 of 48 has a fade of 0.5 and so a quarter of the colour's alpha. A width of 0
        // skips the loop and with it the division.
        const qreal fade = 1.0 - qreal(ring) / m_width;
        QColor color = m_color;
        color.setAlphaF(m_color.alphaF() * fade * fade);
        painter.setPen(color);
        painter.drawRect(core.adjusted(-ring, -ring, ring, ring));
    }
}
