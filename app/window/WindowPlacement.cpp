/*
 * Computes the window's rectangle from plain values by trying cases in a fixed order, the first
 * match deciding. A saved size larger than the work area gives the whole area, a saved position of
 * (0, 0) gives a centred window, and a previous window gives a cascaded one. Otherwise the saved
 * rectangle stands if a corner of it is on the chosen screen, with centring as the last resort.
 */
#include "app/window/WindowPlacement.h"

#include <cstdlib>

namespace WindowPlacement {

namespace {
bool anyCornerOnScreen(const QRect &screen, const QPoint &topLeft, const QSize &size)
{
    const QPoint corners[] = {
        topLeft,
        QPoint(topLeft.x() + size.width(), topLeft.y()),
        QPoint(topLeft.x(), topLeft.y() + size.height()),
        QPoint(topLeft.x() + size.width(), topLeft.y() + size.height()),
    };
    for (const QPoint &corner : corners) {
        if (screen.contains(corner))
            return true;
    }
    return false;
}

QRect screenHolding(const Input &input, const QPoint &point)
{
    for (const QRect &screen : input.screens) {
        if (screen.contains(point))
            return screen;
    }
    // A point on no screen falls back to the default one, so a window whose top left is off screen
    // can still pass by another corner.
    return input.defaultScreen;
}
} // namespace

QPoint centred(const QRect &availableArea, const QSize &size)
{
    return QPoint(std::abs(availableArea.left() + (availableArea.width() - size.width()) / 2),
                  std::abs(availableArea.top() + (availableArea.height() - size.height()) / 2));
}

QRect place(const Input &input)
{
    const QSize size = input.saved.size();
    const QPoint topLeft = input.saved.topLeft();
    const QRect &area = input.availableArea;
    if (size.width() > area.width() || size.height() > area.height())
        return area;
    if (topLeft == QPoint(0, 0))
        return QRect(centred(area, size), size);
    if (input.cascadeFrom) {
        const QRect &last = *input.cascadeFrom;
        const int right = last.x() + last.width();
        const int bottom = last.y() + last.height();
        // With a step of 30 and a 1920-wide desktop, a last window at x 100 and 800 wide ends at
        // 900, so the next opens at 130; one ending past 1920 restarts at 0. Each axis wraps on
        // its own.
        const int x = right > input.virtualScreen.width() ? 0 : last.left() + input.cascadeStep;
        const int y = bottom > input.virtualScreen.height() ? 0 : last.top() + input.cascadeStep;
        return QRect(QPoint(x, y), size);
    }
    if (anyCornerOnScreen(screenHolding(input, topLeft), topLeft, size))
        return input.saved;
    return QRect(centred(area, size), size);
}

} // namespace WindowPlacement
