#pragma once

namespace platform {

// Whether the desktop composites windows, so that a translucent window shows what lies below
// it. Only an X11 session with a compositing manager answers true; a virtual or remote X
// server without one, and any other windowing system, answer false.
bool isCompositingActive();

} // namespace platform
