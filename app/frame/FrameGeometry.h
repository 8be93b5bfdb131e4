#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>

// The geometry rules of the frameless frame, free of any window so that they can be checked
// alone. Rectangles are the window's outer rectangles in screen coordinates.
namespace FrameGeometry {

// Hit codes of the resize band, as the frame's native hit test knows them.
enum HitCode {
    HitTransparent = -1,
    HitLeft = 10,
    HitRight = 11,
    HitTop = 12,
    HitTopLeft = 13,
    HitTopRight = 14,
    HitBottom = 15,
    HitBottomLeft = 16,
    HitBottomRight = 17,
};

// Whether the cursor lies within `band` pixels of the window's edge (or outside it): the cue
// that brings up the resize band.
bool isNearEdge(const QPoint &cursor, const QRect &window, int band);

// What the resize band around `host` answers for a point: transparent inside the host and
// beyond the band; a corner within twice the band of a corner, else the side.
int resizeBandHitTest(const QPoint &point, const QRect &host, int band);

// The window edges to resize from for a hit code; none for a code that is no edge.
Qt::Edges edgesForHitCode(int code);

// The work area a maximised window covers. With an auto-hiding taskbar one pixel is given up on
// the taskbar's side, so that the taskbar can still be revealed.
QRect maximizedWorkArea(const QRect &workArea, bool taskbarAutoHides, const QRect &taskbar);

} // namespace FrameGeometry
