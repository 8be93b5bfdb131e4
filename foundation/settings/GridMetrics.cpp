/*
 * Computes thumbnail cell sizes, column counts and spacing for the grid, and the width of the
 * folder pane. The grid functions share one unscaled cell size, read from PSettings on first need,
 * and scale it at each use so that a changed screen scale is followed. Shell, window, view and
 * pane are looked up on every call and may each be missing, in which case fixed defaults apply.
 */
#include "foundation/settings/GridMetrics.h"

#include "foundation/services/DirListPaneAccess.h"
#include "foundation/services/HelperServices.h"
#include "foundation/services/MultiWindowAccess.h"
#include "foundation/services/PhotoViewAccess.h"
#include "foundation/services/ShellAccess.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"

#include <QtGlobal>

namespace MultiHelper {

namespace {
constexpr int kCellSizes[] = { 88, 128, 221 };
constexpr qreal kCellGap = 6;
constexpr int kSmallThumbnail = 116;
constexpr int kFallbackPaneWidth = 130;

// The unscaled cell size; 0 until it is first needed.
int g_cellSize = 0;

qreal scaledGap()
{
    return kCellGap * dpiScaleFactor();
}

int cellOrDefault(int cellSize)
{
    return cellSize < 0 ? thumbnailCellSize() : cellSize;
}

int cellSizeForIndex(int index)
{
    // Index 1 gives 128 and 2 gives 221; 0 and everything out of range give 88.
    return index >= 1 && index <= 2 ? kCellSizes[index] : kCellSizes[0];
}

int columnsFor(int width, int cellSize)
{
    const qreal gap = scaledGap();
    // The last cell needs no gap after it, so one gap is added to the width before dividing. With
    // cells of 88 and a gap of 6, a width of 370 gives 376 / 94 = 4 columns.
    return qMax(1, int((gap + width) / (gap + cellSize)));
}

const PSettings *settings()
{
    const ShellAccess *shell = HelperServices::current().shell;
    return shell ? shell->settings() : nullptr;
}
} // namespace

int thumbnailCellSize()
{
    if (g_cellSize == 0) {
        const PSettings *values = settings();
        // Without settings the size for index 0 is kept, and settings that appear later are not
        // consulted.
        g_cellSize = cellSizeForIndex(values ? values->scale() : 0);
    }
    return dpiScaled(g_cellSize);
}

void setCachedThumbnailCellSize(int px)
{
    // A px of 0 makes the next thumbnailCellSize() read the settings again.
    g_cellSize = px;
}

int smallThumbnailSize()
{
    return qMin(thumbnailCellSize(), dpiScaled(kSmallThumbnail));
}

int gridColumnCount(int width, int cellSize)
{
    return columnsFor(width, cellOrDefault(cellSize));
}

int gridCellsForLength(int length, int cellSize)
{
    if (length == 0)
        return 0;
    const qreal gap = scaledGap();
    const int cell = cellOrDefault(cellSize);
    const int spanLength = int(gap + length);
    const int spanCell = int(gap + cell);
    // A screen scaled below 1/6 could make an empty cell span no pixel at all.
    if (spanCell == 0)
        return 0;
    // Spans that truncate to an exact multiple need exactly that many cells; the quotient of
    // the untruncated spans lies just below it at a fractional gap and would lose one.
    if (spanLength % spanCell == 0)
        return spanLength / spanCell;
    // A part of a cell counts as a whole one: at cell 88 and gap 6, length 370 took the exact
    // branch with 4, and 371 gives 5.
    return int((gap + length) / (gap + cell) + 1.0);
}

int gridColumnSpacing(int width, int cellSize)
{
    const int cell = cellOrDefault(cellSize);
    const int columns = columnsFor(width, cell);
    if (columns < 2)
        return 0;
    // Truncation may leave a few pixels over. Width 400 with cells of 88 has 4 columns, so (400 -
    // 352) / 3 = 16.
    return int(qreal(width - columns * cell) / (columns - 1));
}

int ceilDivide(int divisor, int value)
{
    // The divisor comes first: ceilDivide(4, 9) is 3.
    if (divisor == 0)
        return 1;
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

int dirListPaneCurrentWidth()
{
    const ShellAccess *shell = HelperServices::current().shell;
    const MultiWindowAccess *window = shell ? shell->currentMultiWindow() : nullptr;
    const PhotoViewAccess *view = window ? window->photoView() : nullptr;
    const DirListPaneAccess *pane = view ? view->dirListPane() : nullptr;
    return pane ? pane->listWidth() : dpiScaled(kFallbackPaneWidth);
}

int dirListPaneWidth()
{
    const int current = dirListPaneCurrentWidth();
    const ShellAccess *shell = HelperServices::current().shell;
    const PSettings *values = settings();
    if (!shell || !values)
        return current;
    // The third of the window is applied last and wins even over the needed width: needed 200,
    // saved 300 and a window of 750 give 250.
    return qMin(qMax(current, values->listWidth()), shell->mainWindowSize().width() / 3);
}

} // namespace MultiHelper
