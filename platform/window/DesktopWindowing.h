#pragma once

#include <Qt>

class QWindow;

namespace platform {

// What frameless windows ask of the desktop's window manager.
class DesktopWindowing
{
public:
    virtual ~DesktopWindowing() = default;

    // Whether a separate translucent window can be kept beside another and shows what lies below
    // it: only an X11 desktop with a compositing manager. Elsewhere such a window paints black,
    // and on Wayland a client cannot place its windows at all.
    virtual bool canShowSideWindows() = 0;
    // Hands the resize of the window from those edges to the window manager, as if the user
    // dragged its frame there; false when the window manager does not take it.
    virtual bool startSystemResize(QWindow *window, Qt::Edges edges) = 0;

    // The desktop the program runs on.
    static DesktopWindowing &system();
};

} // namespace platform
