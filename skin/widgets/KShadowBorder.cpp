/*
 * Surrounds an owner window with a separate shadow window that can also serve as its resize frame.
 * An event filter on the owner and, once it exists, the signals of its native window lead to
 * syncGeometry, which places, shows or hides the border. Mouse moves store the zone under the
 * cursor in m_hitZone, and presses and double clicks act on that stored zone. Painting is left to
 * the style, with the values from initShadowOption.
 */
#include "skin/widgets/KShadowBorder.h"

#include "platform/window/DesktopWindowing.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinStyleOptionShadow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace skin {

namespace {

// 0, 1 or 2: before, inside or after the band of one axis, with the inclusive bounds.
int bandIndex(int value, int outerStart, int outerEnd, int innerStart, int innerEnd)
{
    // For a border 100 pixels wide with width 8, zoneAt passes the outer bounds 0 and 98 and the
    // inner bounds 8 and 90: 0 to 8 give 0, 9 to 89 give 1, and 90 to 98 give 2.
    if (outerStart <= value && value <= innerStart)
        return 0;
    if (value >= innerEnd)
        return value > outerEnd ? 1 : 2;
    return 1;
}

} // namespace

// The windowing object is kept by reference and must outlive the border. A negative border width
// counts as 0.
KShadowBorder::KShadowBorder(QWidget *owner, QWidget *parent, bool resizable, int borderWidth,
                             platform::DesktopWindowing &windowing)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_owner(owner)
    , m_borderWidth(qMax(0, borderWidth))
    , m_resizable(resizable)
    , m_windowing(windowing)
{
    setProperty("BorderWidget", true);
    setVisible(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the shadow must not take the activation from the owner.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without tracking, moves would arrive only while a button is held, and m_hitZone would be out
    // of date at the press.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    m_delayedShowTimer.setSingleShot(true);
    // An interval of 0 fires once control is back in the event loop, after the owner's Show event
    // has been handled.
    m_delayedShowTimer.setInterval(0);
    connect(&m_delayedShowTimer, &QTimer::timeout, this, &KShadowBorder::onDelayedShowTimer);
    if (owner)
        owner->installEventFilter(this);
}

KShadowBorder::Zone KShadowBorder::zoneAt(const QPoint &point, const QRect &rect, int width)
{
    const QRect outer = rect.adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(width, width, -width, -width);
    const int row = bandIndex(point.y(), outer.top(), outer.bottom(), inner.top(), inner.bottom());
    const int column
        = bandIndex(point.x(), outer.left(), outer.right(), inner.left(), inner.right());
    // Needs the enumerators numbered row by row from 0. The point (95, 4) in a 100 by 100 border
    // of width 8 has row 0 and column 2, so 2, TopRight; the centre gives 1 * 3 + 1 = 4, Middle.
    return Zone(row * 3 + column);
}

Qt::CursorShape KShadowBorder::zoneCursor(Zone zone)
{
    switch (zone) {
    case TopLeft:
    case BottomRight:
        return Qt::SizeFDiagCursor;
    case TopRight:
    case BottomLeft:
        return Qt::SizeBDiagCursor;
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    case Left:
    case Right:
        return Qt::SizeHorCursor;
    case Middle:
        break;
    }
    return Qt::ArrowCursor;
}

Qt::Edges KShadowBorder::zoneEdges(Zone zone)
{
    switch (zone) {
    case TopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case Top:
        return Qt::TopEdge;
    case TopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case Left:
        return Qt::LeftEdge;
    case Right:
        return Qt::RightEdge;
    case BottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case Bottom:
        return Qt::BottomEdge;
    case BottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case Middle:
        break;
    }
    return Qt::Edges();
}

void KShadowBorder::setStackBelowOwner(bool below)
{
    // Takes effect the next time syncGeometry shows the border; one already visible is not
    // restacked.
    m_keepBelowOwner = below;
}

void KShadowBorder::onDelayedShowTimer()
{
    // A single-shot timer is no longer active when its timeout arrives, so the isActive check in
    // syncGeometry lets the border show now.
    syncGeometry(false);
}

void KShadowBorder::syncGeometry(bool fromNativeWindow)
{
    if (!m_owner)
        return;
    if (isOwnerSpecialState()) {
        hide();
        return;
    }
    if (!m_owner->isVisible() || !m_windowing.canShowSideWindows())
        return;
    // Calls from the native window's signals take the rectangle from that window, calls from the
    // widget's events from the widget. With width 8, an owner at (100, 100) of 800 by 600 gives a
    // border at (92, 92) of 816 by 616.
    const QRect ownerRect = fromNativeWindow && m_owner->windowHandle()
        ? m_owner->windowHandle()->geometry()
        : m_owner->geometry();
    const int w = m_borderWidth;
    // Placed before it shows, so it never flashes at its old place.
    setGeometry(ownerRect.adjusted(-w, -w, w, w));
    // While the delayed show is pending, move and resize events only place the border; the timer
    // shows it.
    if (isHidden() && !m_delayedShowTimer.isActive()) {
        show();
        if (m_keepBelowOwner) {
            // The order matters: the border can be restacked only after show(), and raising the
            // owner last leaves it in front.
            lower();
            m_owner->raise();
        }
    }
}

void KShadowBorder::followNativeWindow()
{
    // The native window may not exist yet, so this is tried at each Show of the owner until it
    // succeeds; the flag then prevents duplicate connections.
    QWindow *window = m_owner->windowHandle();
    if (m_followsNativeWindow || !window)
        return;
    m_followsNativeWindow = true;
    const auto follow = [this] { syncGeometry(true); };
    connect(window, &QWindow::xChanged, this, follow);
    connect(window, &QWindow::yChanged, this, follow);
    connect(window, &QWindow::widthChanged, this, follow);
    connect(window, &QWindow::heightChanged, this, follow);
}

void KShadowBorder::initShadowOption(SkinStyleOptionShadow *option) const
{
    option->initFrom(this);
    // The owner's rectangle in the border's own coordinates: an owner at (100, 100) and a border
    // at (92, 92) give the top left (8, 8).
    if (m_owner)
        option->ownerRect = QRect(m_owner->pos() - pos(), m_owner->size());
    option->shadowWidth = m_borderWidth;
    option->opacity = double(m_opacity);
    option->shadowEnabled = true;
    option->twoToneFrame = false;
    option->plainFrame = false;
}

bool KShadowBorder::isOwnerSpecialState() const
{
    return m_owner && (m_owner->isFullScreen() || m_owner->isMaximized() || m_owner->isMinimized());
}

bool KShadowBorder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_owner)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    // Restored from minimised, the owner may come back without moving.
    case QEvent::WindowStateChange:
        syncGeometry(false);
        break;
    case QEvent::Show:
        followNativeWindow();
        if (!m_delayedShowTimer.isActive())
            m_delayedShowTimer.start(0);
        break;
    case QEvent::Hide:
        // A delayed show still pending does not bring the border back, because syncGeometry
        // returns for an invisible owner.
        hide();
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        update();
        break;
    default:
        break;
    }
    // The owner's events are only observed; passing them on lets the owner handle them as usual.
    return QWidget::eventFilter(watched, event);
}

void KShadowBorder::mouseMoveEvent(QMouseEvent *event)
{
    if (m_resizable) {
        // Kept for mousePressEvent and mouseDoubleClickEvent, which do not work out the zone
        // again.
        m_hitZone = zoneAt(event->pos(), rect(), m_borderWidth);
        setCursor(zoneCursor(m_hitZone));
    }
    QWidget::mouseMoveEvent(event);
}

void KShadowBorder::mousePressEvent(QMouseEvent *event)
{
    if (m_resizable && m_owner && event->button() == Qt::LeftButton && m_hitZone != Middle)
        m_windowing.startSystemResize(m_owner->windowHandle(), zoneEdges(m_hitZone));
    QWidget::mousePressEvent(event);
}

void KShadowBorder::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on the top band stretches the owner over its screen's available height.
    if (m_resizable && m_owner && m_hitZone == Top) {
        const QScreen *screen
            = m_owner->screen() ? m_owner->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen->availableGeometry();
        const QRect owner = m_owner->geometry();
        // Keeps x and width: an owner at (300, 200) of 800 by 600, on a screen whose available
        // area starts at y 30 and is 1050 high, becomes (300, 30) of 800 by 1050. The resulting
        // move and resize events bring the border along through eventFilter.
        m_owner->setGeometry(owner.x(), available.top(), owner.width(), available.height());
    }
    QWidget::mouseDoubleClickEvent(event);
}

void KShadowBorder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SkinStyleOptionShadow option;
    initShadowOption(&option);
    style()->drawPrimitive(PhotoStyleElement::PE_ShadowBorder, &option, &painter, this);
}

} // namespace skin
