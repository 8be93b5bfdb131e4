#pragma once

// The arithmetic of the thumbnail grid and the width of the folder pane. Lengths are device
// independent pixels of the current screen; the gap between cells is 6 design pixels, scaled,
// both ways. A negative cellSize stands for thumbnailCellSize(). GUI thread only.
namespace MultiHelper {

// The edge of a thumbnail cell for the chosen thumbnail size (88, 128 or 221 design pixels,
// scaled); the choice is read from the settings once and then kept.
int thumbnailCellSize();
// Replaces the kept size (design pixels) when the user picks another thumbnail size.
void setCachedThumbnailCellSize(int px);
// The smaller of thumbnailCellSize() and 116 design pixels, scaled.
int smallThumbnailSize();

// Cells in one row of the width, at least 1.
int gridColumnCount(int width, int cellSize);
// Cells needed to cover the length; 0 for no length.
int gridCellsForLength(int length, int cellSize);
// The horizontal gap that spreads one row's cells over the width; 0 for fewer than two cells.
int gridColumnSpacing(int width, int cellSize);
// value / divisor rounded up; 1 for a divisor of 0. Both are counts.
int ceilDivide(int divisor, int value);

// The width the folder pane needs now; 130 design pixels, scaled, while there is no pane.
int dirListPaneCurrentWidth();
// The larger of the needed and the saved width, at most a third of the main window's width.
int dirListPaneWidth();

} // namespace MultiHelper
