#include "platform/window/DesktopWindowing.h"

#include "platform/window/Compositing.h"

#include <QWindow>

namespace platform {

namespace {

class SystemDesktopWindowing : public DesktopWindowing
{
public:
    bool canShowSideWindows() override
    {
        // Asking the X server for its compositing manager costs a round trip; the answer is kept
        // for the session.
        static const bool compositing = isCompositingActive();
        return compositing;
    }

    bool startSystemResize(QWindow *window, Qt::Edges edges) override
    {
        return window && window->startSystemResize(edges);
    }
};

} // namespace

DesktopWindowing &DesktopWindowing::system()
{
    static SystemDesktopWindowing windowing;
    return windowing;
}

} // namespace platform
