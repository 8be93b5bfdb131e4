#pragma once

#include <QPoint>
#include <QtGlobal>

// Where the grid's slots sit: columns, rows and spacing for the grid's size and cell edge, and
// the height of the content for a number of slots. A slot is a grid position (an entry, or the
// add-picture cell of a cloud album).
class GridGeometry
{
public:
    explicit GridGeometry(bool cloudPicker);

    // The grid's size now; the content height stays as it was until setSlotCount.
    void setGridSize(int width, int height);
    void setSlotCount(int count);
    // Recounts the rows for the slots kept, at the columns the size gives now.
    void refreshRows();

    int cellSize() const;
    qreal gap() const;
    qreal pitch() const;
    int gridWidth() const { return m_gridWidth; }
    int gridHeight() const { return m_gridHeight; }
    int columns() const { return m_columns; }
    int visibleRows() const { return m_visibleRows; }
    int totalRows() const { return m_totalRows; }
    int slotCount() const { return m_slotCount; }
    // Three screens of rows of cells.
    int poolLimit() const;
    int contentHeight() const { return int(pitch() * m_totalRows); }
    // Whether every row fits in the grid's height, so that nothing scrolls.
    bool fitsWithoutScrolling() const { return contentHeight() <= m_gridHeight; }
    int rowTop(int slot) const { return int(pitch() * (slot / m_columns)); }
    int firstRowAt(int scroll) const { return int(scroll / pitch()); }
    // The left edge of a slot's column; a single column is centred.
    int columnX(int slot) const;
    QPoint slotPosition(int slot, int scroll) const;

private:
    const bool m_cloudPicker;
    int m_gridWidth = 0;
    int m_gridHeight = 0;
    int m_columns = 1;
    int m_visibleRows = 0;
    int m_totalRows = 0;
    int m_spacing = 0;
    int m_slotCount = 0;
};
