/*
 * Plain rectangle arithmetic that decides where a pointer meets the window's resize band and which
 * edges a drag there moves. The hit codes link the steps: a point becomes a code, and the code
 * becomes the edges to resize from. The functions keep no state, so the results depend on the
 * arguments alone.
 */
#include "app/frame/FrameGeometry.h"

namespace FrameGeometry {

namespace {
// Right and bottom as the first coordinate past the rectangle.
int rightOf(const QRect &r)
{
    return r.x() + r.width();
}

int bottomOf(const QRect &r)
{
    return r.y() + r.height();
}
} // namespace

bool isNearEdge(const QPoint &cursor, const QRect &window, int band)
{
    // With a window 400 pixels wide at x 0 and a band of 8, the shrunken rectangle runs from 8 to
    // 391, so columns 0 to 7 and 392 to 399 count as near.
    return !window.adjusted(band, band, -band, -band).contains(cursor);
}

int resizeBandHitTest(const QPoint &point, const QRect &host, int band)
{
    const QRect grown = host.adjusted(-band, -band, band, band);
    if (!grown.contains(point) || host.contains(point))
        return HitTransparent;
    const int corner = 2 * band;
    const int x = point.x();
    const int y = point.y();
    const bool left = x < host.left();
    const bool right = x > rightOf(host);
    const bool top = y < host.top();
    const bool bottom = y > bottomOf(host);
    const bool nearLeft = left || x < host.left() + corner;
    const bool nearRight = right || x > rightOf(host) - corner;
    const bool nearTop = top || y < host.top() + corner;
    const bool nearBottom = bottom || y > bottomOf(host) - corner;
    // Corners are tested before sides, because a corner point also lies beside one. With a host at
    // (100, 100), 400 by 300, and a band of 8, the point (95, 105) is left of the host and above
    // 116, so it is top left; (95, 200) is only left.
    if (nearLeft && nearTop)
        return HitTopLeft;
    if (nearRight && nearTop)
        return HitTopRight;
    if (nearLeft && nearBottom)
        return HitBottomLeft;
    if (nearRight && nearBottom)
        return HitBottomRight;
    if (left)
        return HitLeft;
    if (right)
        return HitRight;
    if (top)
        return HitTop;
    if (bottom)
        return HitBottom;
    return HitTransparent;
}

Qt::Edges edgesForHitCode(int code)
{
    switch (code) {
    case HitLeft:
        return Qt::LeftEdge;
    case HitRight:
        return Qt::RightEdge;
    case HitTop:
        return Qt::TopEdge;
    case HitBottom:
        return Qt::BottomEdge;
    case HitTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case HitTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case HitBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case HitBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        // Empty edges convert to false, which is how a caller sees that there is nothing to
        // resize.
        return {};
    }
}

QRect maximizedWorkArea(const QRect &workArea, bool taskbarAutoHides, const QRect &taskbar)
{
    QRect area = workArea;
    if (!taskbarAutoHides)
        return area;
    if (bottomOf(taskbar) >= bottomOf(workArea))
        area.setHeight(area.height() - 1);
    else if (taskbar.left() <= workArea.left())
        area.setLeft(area.left() + 1);
    else if (rightOf(taskbar) >= rightOf(workArea))
        area.setWidth(area.width() - 1);
    else if (taskbar.top() <= workArea.top())
        area.setTop(area.top() + 1);
    return area;
}

} // namespace FrameGeometry
