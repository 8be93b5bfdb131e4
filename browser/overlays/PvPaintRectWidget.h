#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>

class PhotoOptionRoot;

// The rubber band of the middle pane: a frameless translucent window that the pane moves over
// the selection rectangle while the user drags over empty space. It keeps the drag's anchor and
// its current corner, in the pane's coordinates. GUI thread only.
class PvPaintRectWidget : public QWidget
{
    Q_OBJECT

public:
    PvPaintRectWidget(const PhotoOptionRoot &skinTable, QWidget *pane);

    // The first point after clearPoints is the anchor; every later one moves the free corner.
    void addPoint(const QPoint &point);
    void clearPoints();
    // Null with fewer than two points or two equal ones; else both points inclusive.
    QRect selectionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The frame's rectangle inside the window.
    QRect frameRect() const;

    const PhotoOptionRoot &m_skinTable;
    QList<QPoint> m_points;
};
