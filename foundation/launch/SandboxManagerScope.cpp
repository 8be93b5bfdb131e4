/*
 * Switches a sandbox scope on for an object's lifetime through a manager found in an already
 * loaded library. Without a manager, or with a kind outside 0 to 3, the object does nothing.
 */
#include "foundation/launch/SandboxManagerScope.h"

#include "platform/modules/LibraryExports.h"

namespace corvolite {

SandboxManager *sandboxManager()
{
    using GetSandboxManager = SandboxManager *(*)();
    // A null result is kept as well, so a library loaded after the first call goes unnoticed.
    static SandboxManager *const manager = [] {
        const auto get = reinterpret_cast<GetSandboxManager>(
            platform::exportOfLoadedLibrary("libzoasandbox.so", "GetSandboxManager"));
        return get ? get() : nullptr;
    }();
    return manager;
}

SandboxManagerScope::SandboxManagerScope(int kind)
    : m_kind(kind)
    , m_manager(kind >= 0 && kind <= 3 ? sandboxManager() : nullptr)
{
    if (m_manager)
        m_manager->switchScope(m_kind, true);
}

SandboxManagerScope::~SandboxManagerScope()
{
    if (m_manager)
        m_manager->switchScope(m_kind, false);
}

} // namespace corvolite
