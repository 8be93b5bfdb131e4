#pragma once

#include "platform/memory/AnonymousMemory.h"

namespace platform {

// Anonymous memory as an unnamed memory file (memfd): it lives in the page cache and goes to
// swap under pressure, never onto the heap.
class MemfdMemory : public AnonymousMemory
{
public:
    std::unique_ptr<AnonymousMemoryBlock> create(qint64 size, int &error) override;
};

} // namespace platform
