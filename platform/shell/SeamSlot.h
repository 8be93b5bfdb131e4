#pragma once

#include <atomic>

namespace platform {

// The process-wide implementation behind one seam: the production one unless a test has put its
// fake in place. Tests swap fakes in their set-up, before any worker uses the seam.
template<class Interface, class Production> class SeamSlot
{
public:
    static Interface &current()
    {
        if (Interface *fake = slot().load(std::memory_order_acquire))
            return *fake;
        static Production production;
        return production;
    }

    // nullptr puts the production implementation back.
    static void setCurrent(Interface *fake) { slot().store(fake, std::memory_order_release); }

private:
    static std::atomic<Interface *> &slot()
    {
        static std::atomic<Interface *> fake { nullptr };
        return fake;
    }
};

} // namespace platform
