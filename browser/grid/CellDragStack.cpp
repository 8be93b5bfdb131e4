/*
 * Paints the thumbnails of the selected cells as a tilted pile centred in a square and starts
 * those cells' drag animations; afterwards it tells the cells that the drag is over. The cell list
 * is held by reference, so it must outlive this object.
 */
#include "browser/grid/CellDragStack.h"

#include "browser/cell/PvFilesListWidget.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QTransform>

CellDragStack::CellDragStack(const QList<PvFilesListWidget *> &cells)
    : m_cells(cells)
{
}

// The flights start in one pass; an animation group would take the cells' animations from them.
void CellDragStack::paint(QPainter *painter, const QString &draggedPath)
{
    const int stackEdge = MultiHelper::smallThumbnailSize();
    const int thumbnailEdge = int(stackEdge - dpiScaled(16));
    qreal angle = -5;
    QList<QPropertyAnimation *> flights;
    for (PvFilesListWidget *cell : m_cells) {
        if (!cell->isSelected() || cell->path() == draggedPath)
            continue;
        const QImage thumbnail = cell->thumbnailScaled(thumbnailEdge);
        if (!thumbnail.isNull()) {
            // Rotation enlarges the image's bounding box, so the centring below uses the tilted
            // size and not thumbnailEdge.
            const QImage tilted
                = thumbnail.transformed(QTransform().rotate(angle), Qt::SmoothTransformation);
            painter->drawImage(
                QPoint((stackEdge - tilted.width()) / 2, (stackEdge - tilted.height()) / 2),
                tilted);
            // Flipped only after a thumbnail was drawn, so a cell without one does not break the
            // sequence -5, 5, -5.
            angle = -angle;
        }
        flights.append(cell->prepareDrag());
    }
    for (QPropertyAnimation *flight : qAsConst(flights))
        flight->start();
}

void CellDragStack::finish()
{
    for (PvFilesListWidget *cell : m_cells)
        cell->onDragFinished();
}
