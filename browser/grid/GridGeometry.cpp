/*
 * Derives columns, spacing and slot positions from the grid's size and cell edge. setSlotCount
 * only stores its number; the row count, and with it the content height, follows when refreshRows
 * is called, so that call belongs after a change of size or count.
 */
#include "browser/grid/GridGeometry.h"

#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"

namespace {
constexpr int kPickerCell = 76;
}

GridGeometry::GridGeometry(bool cloudPicker)
    : m_cloudPicker(cloudPicker)
{
}

void GridGeometry::setGridSize(int width, int height)
{
    m_gridWidth = width;
    m_gridHeight = height;
    const int cell = cellSize();
    const int usable = m_gridWidth - dpiScaled(20);
    m_columns = MultiHelper::gridColumnCount(usable, cell);
    m_visibleRows = MultiHelper::gridCellsForLength(m_gridHeight, cell);
    m_spacing = MultiHelper::gridColumnSpacing(usable, cell);
}

void GridGeometry::setSlotCount(int count)
{
    m_slotCount = count;
}

void GridGeometry::refreshRows()
{
    // A partly filled last row counts in full: 13 slots in 5 columns make 3 rows.
    m_totalRows = m_slotCount == 0 ? 0 : MultiHelper::ceilDivide(m_columns, m_slotCount);
}

int GridGeometry::cellSize() const
{
    return m_cloudPicker ? dpiScaled(kPickerCell) : MultiHelper::thumbnailCellSize();
}

qreal GridGeometry::gap() const
{
    return 6 * dpiScaleFactor();
}

qreal GridGeometry::pitch() const
{
    return cellSize() + gap();
}

int GridGeometry::poolLimit() const
{
    return 3 * m_columns * m_visibleRows;
}

int GridGeometry::columnX(int slot) const
{
    const int cell = cellSize();
    // At scale 1, a grid 300 wide with one column of 200 puts it at (300 - 200 - 20) / 2 = 40.
    return m_columns == 1 ? int((m_gridWidth - cell - dpiScaled(20)) * 0.5)
                          : (m_spacing + cell) * (slot % m_columns);
}

QPoint GridGeometry::slotPosition(int slot, int scroll) const
{
    // The pitch stays fractional until the end; rounding 107.5 down first would misplace row 4 by
    // two pixels.
    return QPoint(columnX(slot), int(pitch() * (slot / m_columns) - scroll));
}
