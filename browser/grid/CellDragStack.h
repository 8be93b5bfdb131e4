#pragma once

#include <QList>
#include <QString>

class PvFilesListWidget;
class QPainter;

// The drag cursor's stack of a grid's selected cells: their thumbnails, tilted in turn, while
// those cells fly to the pointer, and their way back.
class CellDragStack
{
public:
    explicit CellDragStack(const QList<PvFilesListWidget *> &cells);

    void paint(QPainter *painter, const QString &draggedPath);
    // The flown cells come back once a drag left every picture where it was.
    void finish();

private:
    const QList<PvFilesListWidget *> &m_cells;
};
