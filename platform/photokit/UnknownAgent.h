#pragma once

#include <QAtomicInteger>
#include <utility>

namespace platform {

// The reference counting of a kit callback object: T implements QueryInterface and the
// callback's own operations, the agent counts. Made with one reference, which its maker owns;
// the last Release deletes it.
template<typename T> class UnknownAgent final : public T
{
public:
    template<typename... Args>
    explicit UnknownAgent(Args &&...args)
        : T(std::forward<Args>(args)...)
    {
    }

    unsigned long AddRef() override
    {
        return static_cast<unsigned long>(m_references.fetchAndAddOrdered(1) + 1);
    }
    unsigned long Release() override
    {
        const int left = m_references.fetchAndAddOrdered(-1) - 1;
        if (left == 0)
            delete this;
        return static_cast<unsigned long>(left);
    }

private:
    QAtomicInteger<int> m_references { 1 };
};

// Gives up one reference when it goes, for owners that hold a kit object in a smart pointer.
struct ReleaseUnknown
{
    template<typename T> void operator()(T *object) const
    {
        if (object)
            object->Release();
    }
};

} // namespace platform
