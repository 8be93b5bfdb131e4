#include "platform/memory/LargeBuffer.h"

#include <cstdlib>
#include <sys/mman.h>

namespace platform {

void *allocateLargeBuffer(qint64 size)
{
    constexpr qint64 kHugePage = qint64(2) << 20;
    if (size <= 0)
        return nullptr;
    if (size < kHugePage)
        return std::malloc(size_t(size));
    void *buffer = nullptr;
    if (::posix_memalign(&buffer, size_t(kHugePage), size_t(size)) != 0)
        return nullptr;
    // Only advice: without huge pages the block still works with ordinary ones.
    ::madvise(buffer, size_t(size / kHugePage * kHugePage), MADV_HUGEPAGE);
    return buffer;
}

} // namespace platform
