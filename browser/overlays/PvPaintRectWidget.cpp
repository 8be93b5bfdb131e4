/*
 * Sizes and paints the selection band from two stored points. addPoint changes the points, fits
 * the window to the rectangle they span and asks for a repaint; a change of size in turn rebuilds
 * the mask where no compositor runs. Painting and mask both start from frameRect, so the drawn
 * line and the window's cut-out shape stay on the same pixels.
 */
#include "browser/overlays/PvPaintRectWidget.h"

#include "platform/suite/DpiScale.h"
#include "platform/window/Compositing.h"
#include "skin/options/PhotoOptionRoot.h"

#include <QPainter>

PvPaintRectWidget::PvPaintRectWidget(const PhotoOptionRoot &skinTable, QWidget *pane)
    : QWidget(pane, Qt::Dialog | Qt::FramelessWindowHint)
    , m_skinTable(skinTable)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PvPaintRectWidget::addPoint(const QPoint &point)
{
    if (m_points.size() == 2)
        m_points.removeLast();
    m_points.append(point);
    setFixedSize(selectionRect().size());
    update();
}

// The window keeps its last size until the next addPoint; paintEvent draws nothing in the
// meantime.
void PvPaintRectWidget::clearPoints()
{
    m_points.clear();
}

QRect PvPaintRectWidget::selectionRect() const
{
    if (m_points.size() < 2 || m_points.at(0) == m_points.at(1))
        return QRect();
    const QPoint &a = m_points.at(0);
    const QPoint &b = m_points.at(1);
    // Both end pixels count: (14, 10) and (10, 12) give the rectangle at (10, 10), 5 wide and 3
    // high.
    return QRect(qMin(a.x(), b.x()), qMin(a.y(), b.y()), qAbs(a.x() - b.x()) + 1,
                 qAbs(a.y() - b.y()) + 1);
}

QRect PvPaintRectWidget::frameRect() const
{
    const int w = dpiScaled(1);
    const int h = dpiScaled(0.5);
    return rect().adjusted(w, w, -w, -w).adjusted(h, h, -h, -h);
}

void PvPaintRectWidget::paintEvent(QPaintEvent *)
{
    if (!selectionRect().isValid())
        return;
    const PhotoOptionPvPaintRectWidget *option = m_skinTable.pvPaintRectWidget();
    QPainter painter(this);
    painter.fillRect(rect(), option->bg());
    painter.setPen(QPen(option->bd(), dpiScaled(1)));
    painter.setOpacity(1.0);
    painter.setBrush(Qt::transparent);
    painter.drawRect(frameRect());
}

void PvPaintRectWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Without a compositor the translucent fill would show black over the grid: the window
    // keeps to its frame line.
    if (platform::isCompositingActive())
        return;
    // A pen of width p on an outline reaches p / 2 inside and (p + 1) / 2 outside of it.
    const QRect frame = frameRect();
    const int pen = dpiScaled(1);
    const int inside = pen / 2;
    const int outside = (pen + 1) / 2;
    // With a pen of 1, inside is 0 and outside 1, which leaves a ring one pixel wide.
    const QRegion outer(frame.adjusted(-inside, -inside, outside, outside));
    setMask(outer.subtracted(QRegion(frame.adjusted(outside, outside, -inside, -inside))));
}
