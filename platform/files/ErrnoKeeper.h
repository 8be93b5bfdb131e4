#pragma once

#include <cerrno>

namespace platform {

// Keeps errno across clean-up calls, so the caller still sees why the operation failed.
class ErrnoKeeper
{
public:
    ErrnoKeeper()
        : m_saved(errno)
    {
    }
    ~ErrnoKeeper() { errno = m_saved; }
    ErrnoKeeper(const ErrnoKeeper &) = delete;
    ErrnoKeeper &operator=(const ErrnoKeeper &) = delete;

private:
    int m_saved;
};

} // namespace platform
