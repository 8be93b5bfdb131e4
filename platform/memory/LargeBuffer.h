#pragma once

#include <QtGlobal>

namespace platform {

// Uninitialised memory for many megabytes of pixels, released with std::free. Large blocks are
// asked for in huge pages: filling fresh memory page by page costs more than copying into it.
void *allocateLargeBuffer(qint64 size);

} // namespace platform
