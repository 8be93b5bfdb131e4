#pragma once

#include "platform/memory/AnonymousMemoryBlock.h"

#include <memory>

namespace platform {

// Creates anonymous memory blocks. Tests hand their own implementation to the users to make
// creation or mapping fail.
class AnonymousMemory
{
public:
    virtual ~AnonymousMemory() = default;

    // A zero-filled block of the size, or null with error set (an errno value).
    virtual std::unique_ptr<AnonymousMemoryBlock> create(qint64 size, int &error) = 0;

    // The real one of this system; safe to use from any thread.
    static AnonymousMemory &system();
};

} // namespace platform
