/*
 * Lets a frameless host be resized by dragging a band along the inside of its edge. One event
 * filter on the host notices when its native window appears or is replaced; a second one on that
 * window follows the mouse. The band sleeps until the pointer first comes near an edge and stays
 * active from then on. After that, moves choose the cursor and a left press hands the resize to
 * the window system.
 */
#include "app/frame/PhotoResizeBorder.h"

#include "app/frame/FrameGeometry.h"
#include "foundation/core/LogFacade.h"
#include "platform/suite/DpiScale.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {
int bandWidth()
{
    return dpiScaled(8);
}

Qt::CursorShape cursorFor(int hitCode)
{
    switch (hitCode) {
    case FrameGeometry::HitLeft:
    case FrameGeometry::HitRight:
        return Qt::SizeHorCursor;
    case FrameGeometry::HitTop:
    case FrameGeometry::HitBottom:
        return Qt::SizeVerCursor;
    case FrameGeometry::HitTopLeft:
    case FrameGeometry::HitBottomRight:
        return Qt::SizeFDiagCursor;
    // Covers top right and bottom left. HitTransparent would land here too, so updateCursor()
    // sorts it out beforehand.
    default:
        return Qt::SizeBDiagCursor;
    }
}
} // namespace

PhotoResizeBorder::PhotoResizeBorder(QWidget *host)
    : QObject(host)
    , m_host(host)
{
    m_sinceCreation.start();
    host->installEventFilter(this);
}

PhotoResizeBorder::~PhotoResizeBorder()
{
    if (!m_host)
        return;
    m_host->removeEventFilter(this);
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

void PhotoResizeBorder::watchNativeWindow()
{
    // Mouse events reach the native window before any child widget takes them, so the band
    // works over the title bar and the view alike.
    QWindow *window = m_host->windowHandle();
    // Show events recur with the same window, so that case ends here. For a new window, the filter
    // is taken off the old one first, so that only one window is watched.
    if (!window || window == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window;
    window->installEventFilter(this);
}

bool PhotoResizeBorder::isHostSizable() const
{
    return m_host && m_host->isVisible() && !m_host->isMaximized() && !m_host->isFullScreen();
}

void PhotoResizeBorder::tryActivate()
{
    if (m_activated || !isHostSizable())
        return;
    m_activated = true;
    logWriteFmt(2, "", 0, "PhotoResizeBorder::tryActivate", "photo",
                "[photo-optim] PhotoResizeBorder activated in %lldms",
                static_cast<long long>(m_sinceCreation.elapsed()), kLogEnd);
}

int PhotoResizeBorder::hitTest(const QPoint &localPoint) const
{
    if (!isHostSizable())
        return FrameGeometry::HitTransparent;
    // The band lies just inside the window's edge: the same rule as a band around the window
    // shrunk by the band width.
    const int band = bandWidth();
    // For a host of 400 by 300 and a band of 8, the inner rectangle starts at (8, 8) and measures
    // 384 by 284. The point (3, 150) is then a left hit, and (3, 20) a top left one, as corners
    // reach to 24.
    const QRect inner = m_host->rect().adjusted(band, band, -band, -band);
    return FrameGeometry::resizeBandHitTest(localPoint, inner, band);
}

void PhotoResizeBorder::updateCursor(int hitCode)
{
    if (hitCode == FrameGeometry::HitTransparent) {
        // Unset only when this class set the cursor, so a cursor the host received elsewhere is
        // kept.
        if (m_cursorSet)
            m_host->unsetCursor();
        m_cursorSet = false;
        return;
    }
    m_host->setCursor(cursorFor(hitCode));
    m_cursorSet = true;
}

bool PhotoResizeBorder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host) {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            watchNativeWindow();
        // The pointer may rest on the band while the window is maximised, so its resize cursor is
        // dropped without waiting for a move.
        if (event->type() == QEvent::WindowStateChange && m_activated)
            updateCursor(FrameGeometry::HitTransparent);
        return false;
    }
    if (watched != m_watchedWindow)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        // Relative to the native window, which is the coordinate system of the host's rect().
        const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
        if (isHostSizable() && FrameGeometry::isNearEdge(pos, m_host->rect(), bandWidth()))
            tryActivate();
        // Runs on moves away from the edge as well, since that is what restores the normal cursor.
        if (m_activated)
            updateCursor(hitTest(pos));
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_activated || mouse->button() != Qt::LeftButton)
            break;
        const Qt::Edges edges = FrameGeometry::edgesForHitCode(hitTest(mouse->pos()));
        // The press is swallowed only if the system resize really began; otherwise it goes on to
        // the widget beneath.
        if (edges && m_host->windowHandle() && m_host->windowHandle()->startSystemResize(edges))
            return true;
        break;
    }
    case QEvent::Leave:
        if (m_activated)
            updateCursor(FrameGeometry::HitTransparent);
        break;
    default:
        break;
    }
    return false;
}
