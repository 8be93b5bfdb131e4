/*
 * Lays a child widget over the host view and lets an ImageTip paint its hints there. The show
 * methods pass text and times to the ImageTip and make the layer visible; its update signal
 * repaints the host and with it this layer. An event filter on the host and main window calls
 * replace(), which stores the wanted geometry so that moveEvent() can restore it after a foreign
 * move.
 */
#include "browser/overlays/PvLumigridTip.h"

#include "image/tips/ImageTip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// The bubble sits this much above the host, and its hint's area reaches this much higher.
constexpr int kRaise = 60;
constexpr int kPaintAreaRaise = 100;
} // namespace

PvLumigridTip::PvLumigridTip(QWidget *host, QWidget *mainWindow, const PhotoOptionRoot &skinTable,
                             skin::KSkinResourceLoader &pictures)
    : QWidget(host)
    , m_host(host)
    , m_mainWindow(mainWindow)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(host->rect().size());
    m_storedGeometry = placeOverHost();
    setGeometry(m_storedGeometry);
    m_hint = new ImageTip(this, skinTable, pictures);
    connect(m_hint, &ImageTip::onUpdate, host, qOverload<>(&QWidget::update));
    host->installEventFilter(this);
    if (mainWindow)
        mainWindow->installEventFilter(this);
}

QRect PvLumigridTip::placeOverHost() const
{
    return QRect(m_host->x(), m_host->y() - kRaise, m_host->width(), m_host->height());
}

void PvLumigridTip::showTip(int kind, const QString &text, bool startTimer, int time1Ms,
                            int time2Ms)
{
    m_hint->showTip(kind, text, startTimer, time1Ms, time2Ms);
    show();
}

void PvLumigridTip::showTextTip(const QString &text, bool startTimer, int time1Ms, int time2Ms)
{
    m_hint->showTextTip(text, startTimer, time1Ms, time2Ms);
    raise();
    show();
}

void PvLumigridTip::clearTip()
{
    m_hint->stopTip();
    repaint();
}

void PvLumigridTip::replace()
{
    // The fixed size must change first, or the old one would clamp the new geometry.
    setFixedSize(m_host->size());
    m_replacePending = true;
    m_storedGeometry = placeOverHost();
    setGeometry(m_storedGeometry);
    update();
}

bool PvLumigridTip::eventFilter(QObject *watched, QEvent *event)
{
    const bool followed = watched == m_host || (m_mainWindow && watched == m_mainWindow);
    if ((followed && event->type() == QEvent::Resize) || event->type() == QEvent::Move)
        replace();
    // The filter only observes: the base result lets the event go on to its receiver.
    return QWidget::eventFilter(watched, event);
}

void PvLumigridTip::moveEvent(QMoveEvent *event)
{
    // Something else moved the bubble (a layout of the host): back to its place.
    if (m_storedGeometry.isValid() && m_storedGeometry != geometry() && m_replacePending) {
        // The nested move event finds the geometry equal to the stored one and stops there.
        // Clearing the flag allows one correction for each replace().
        setGeometry(m_storedGeometry);
        m_replacePending = false;
    }
    QWidget::moveEvent(event);
}

void PvLumigridTip::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QRect area = m_host->rect();
    // setY() moves the top edge and keeps the bottom: an 800 by 600 host gives y -100 and height
    // 700, so the area's middle rises from 300 to 250.
    area.setY(area.y() - kPaintAreaRaise);
    m_hint->paint(&painter, area);
    QWidget::paintEvent(event);
}

void PvLumigridTip::wheelEvent(QWheelEvent *event)
{
    QCoreApplication::sendEvent(m_host, event);
}
