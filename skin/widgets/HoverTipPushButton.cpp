/*
 * Two single-shot timers and the flag m_hovered decide when the tip shows and hides. Entering the
 * button stops the hide timer and starts the show timer, and leaving it does the reverse; the
 * event filter counts a watched tip as part of the hovered area. Each timeout checks the state
 * again, since it may have changed while the timer ran. The tip is held by a guarded pointer, so
 * it may be deleted elsewhere.
 */
#include "skin/widgets/HoverTipPushButton.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kTipDelayMs = 200;
const QString kKeepOpenName = QStringLiteral("HOVER_ON_WIDGET");

QTimer *singleShotTimer(QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(kTipDelayMs);
    return timer;
}
} // namespace

HoverTipPushButton::HoverTipPushButton(QWidget *parent)
    : KSvgPushButton(parent)
    , m_showTimer(singleShotTimer(this))
    , m_hideTimer(singleShotTimer(this))
{
    connect(m_showTimer, &QTimer::timeout, this, &HoverTipPushButton::triggerShowTip);
    connect(m_hideTimer, &QTimer::timeout, this, &HoverTipPushButton::triggerHideTip);
}

void HoverTipPushButton::setTipWidget(QWidget *tip, int xOffset, int yOffset, int edgeOffset)
{
    // A null tip changes only the offsets; the present tip and callback stay.
    if (tip) {
        tip->installEventFilter(this);
        m_tip = tip;
        m_showCallback = nullptr;
    }
    m_xOffset = xOffset;
    m_yOffset = yOffset;
    m_edgeOffset = edgeOffset;
}

void HoverTipPushButton::setTipCallback(QWidget *tip, const ShowCallback &callback, int xOffset,
                                        int yOffset, int edgeOffset)
{
    if (tip)
        m_tip = tip;
    m_xOffset = xOffset;
    m_yOffset = yOffset;
    m_edgeOffset = edgeOffset;
    m_showCallback = callback;
}

void HoverTipPushButton::setHoverTipEnabled(bool enabled)
{
    // Governs only the start by hovering. triggerShowTip can still be called directly, which
    // setTipEnabled(false) blocks as well; neither hides a tip already shown.
    m_startOnHover = enabled;
}

void HoverTipPushButton::setTipEnabled(bool enabled)
{
    m_tipEnabled = enabled;
}

void HoverTipPushButton::enterEvent(QEvent *event)
{
    m_hovered = true;
    m_hideTimer->stop();
    if (m_startOnHover)
        m_showTimer->start();
    KSvgPushButton::enterEvent(event);
}

void HoverTipPushButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    m_showTimer->stop();
    // A tip shown by its callback is hidden by whoever shows it.
    if (!m_showCallback)
        m_hideTimer->start();
    KSvgPushButton::leaveEvent(event);
}

bool HoverTipPushButton::eventFilter(QObject *watched, QEvent *event)
{
    if (m_tip && watched == m_tip) {
        if (event->type() == QEvent::Enter) {
            m_hovered = true;
            // Cancels the hiding that began when the mouse left the button, provided it reached
            // the tip within 200 ms.
            m_hideTimer->stop();
            m_showTimer->stop();
        } else if (event->type() == QEvent::Leave) {
            m_hovered = false;
            m_hideTimer->start();
            m_showTimer->stop();
        }
    }
    return KSvgPushButton::eventFilter(watched, event);
}

QPoint HoverTipPushButton::tipPosition() const
{
    const QScreen *buttonScreen = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = buttonScreen->geometry();
    const QPoint below = mapToGlobal(rect().bottomLeft());
    // Starts from the button's middle. With a screen right() of 1919, a button at x 1800, 40 wide,
    // and xOffset -10 this gives 1810; a tip 300 wide would reach 2110, so with edgeOffset 5 it
    // moves to 1919 + 5 - 300 = 1624. A positive edgeOffset thus lets the tip pass the screen
    // edge.
    int x = below.x() + m_xOffset + (width() >> 1);
    const int y = below.y() + m_yOffset;
    if (x + m_tip->width() > screenRect.right())
        x = screenRect.right() + m_edgeOffset - m_tip->width();
    else if (x < screenRect.left())
        x = screenRect.left() - m_edgeOffset;
    return QPoint(x, y);
}

void HoverTipPushButton::triggerShowTip()
{
    if (!m_tipEnabled || !m_hovered || !m_tip || !m_tip->isHidden())
        return;
    // Placed before either way of showing it, so it does not appear at its old spot first.
    m_tip->move(tipPosition());
    if (m_showCallback) {
        m_showCallback(this);
        return;
    }
    m_tip->show();
}

void HoverTipPushButton::triggerHideTip()
{
    if (m_hovered || !m_tip || m_tip->isHidden())
        return;
    // The search covers all levels below the tip. No timer is restarted here, so a tip kept open
    // waits for the next leave event or call.
    const QList<QWidget *> keepers = m_tip->findChildren<QWidget *>(kKeepOpenName);
    for (const QWidget *keeper : keepers) {
        if (keeper->isVisible()) {
            m_tip->setHidden(false);
            return;
        }
    }
    m_tip->hide();
}
