/*
 * Hands out one shared detached starter, built on first use.
 */
#include "platform/process/ProcessStarter.h"

#include "platform/process/DetachedProcessStarter.h"

namespace platform {

ProcessStarter &ProcessStarter::system()
{
    static DetachedProcessStarter starter;
    return starter;
}

} // namespace platform
