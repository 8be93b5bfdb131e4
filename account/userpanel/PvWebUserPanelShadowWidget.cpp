/*
 * Keeps a painted, blurred window in step with a host panel. The constructor hooks the host's
 * events; eventFilter turns its show, hide, move and resize into the same changes here, and
 * followHost derives the geometry. The outline's colours are read from the skin at each paint, the
 * shadow's colour in delayedInit, with fixed fallbacks for both.
 */
#include "account/userpanel/PvWebUserPanelShadowWidget.h"

#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/widgets/SkinIcons.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace {

const PhotoOptionPvUserPanel *panelLook()
{
    const PhotoOptionRoot *options = applicationOptionRoot();
    return options ? options->pvUserPanel() : nullptr;
}

} // namespace

PvWebUserPanelShadowWidget::PvWebUserPanelShadowWidget(QWidget *host)
    : KLiteUiDelayInit<QWidget>(host ? host->parentWidget() : nullptr)
    , m_host(host)
{
    if (host) {
        host->installEventFilter(this);
        // The shadow is the host's sibling, not its child, so Qt does not delete it along with the
        // host; this connection does.
        connect(host, &QObject::destroyed, this, &QObject::deleteLater);
    }
    installEventFilter(this);
    // Only its panel shows it: as a child of the panel's parent it would otherwise show with that
    // parent, as a window of its own at the parent's corner.
    hide();
}

PvWebUserPanelShadowWidget::~PvWebUserPanelShadowWidget() = default;

void PvWebUserPanelShadowWidget::delayedInit()
{
    setAttribute(Qt::WA_TranslucentBackground);
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (m_host && m_host->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(dpiScaled(m_blurRadius));
    const PhotoOptionPvUserPanel *look = panelLook();
    shadow->setColor(look ? look->shadow() : QColor(13, 13, 13, 10));
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);
}

void PvWebUserPanelShadowWidget::followHost()
{
    if (!m_host)
        return;
    const int spread = dpiScaled(m_blurExtent);
    const QRect host = m_host->geometry();
    // With margins of 10, 1, 10 and 10 and a spread of 5, a host at (100, 100) of 240 by 300 gives
    // a window at (85, 94) of 270 by 321.
    setGeometry(host.x() - m_leftMargin - spread, host.y() - m_topMargin - spread,
                host.width() + m_leftMargin + m_rightMargin + 2 * spread,
                host.height() + m_topMargin + m_bottomMargin + 2 * spread);
}

QPainterPath PvWebUserPanelShadowWidget::shadowPath() const
{
    // Only the margins come off, so the outline exceeds the host by the spread on each side: 250
    // by 310 for the host in followHost's example.
    const QRect outline
        = rect().adjusted(m_leftMargin, m_topMargin, -m_rightMargin, -m_bottomMargin);
    const int radius = dpiScaled(m_radius);
    QPainterPath path;
    path.addRoundedRect(outline, radius, radius);
    return path;
}

void PvWebUserPanelShadowWidget::paintEvent(QPaintEvent *event)
{
    const PhotoOptionPvUserPanel *look = panelLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look ? look->bd() : QColor(0, 0, 0, 26), dpiScaled(1)));
    painter.setBrush(look ? look->bg() : QColor(Qt::white));
    painter.drawPath(shadowPath());
    painter.end();
    QWidget::paintEvent(event);
}

void PvWebUserPanelShadowWidget::showEvent(QShowEvent *event)
{
    // Moves and resizes of the host are not followed while this window is hidden, so the geometry
    // is caught up here.
    followHost();
    update();
    QWidget::showEvent(event);
}

bool PvWebUserPanelShadowWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (m_host && watched == m_host) {
        switch (event->type()) {
        case QEvent::Show:
            if (isHidden())
                show();
            // A window just shown can land in front of the host, so the host is raised above it
            // again.
            m_host->raise();
            break;
        case QEvent::Hide:
            if (isVisible())
                hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (isVisible())
                followHost();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
