/*
 * Both static calls go to the same SeamSlot instantiation, so the probe that one sets is the one
 * the other answers with.
 */
#include "platform/network/ConnectivityProbe.h"

#include "platform/network/NetworkManagerConnectivity.h"
#include "platform/shell/SeamSlot.h"

namespace platform {

namespace {
using Slot = SeamSlot<ConnectivityProbe, NetworkManagerConnectivity>;
} // namespace

ConnectivityProbe &ConnectivityProbe::current()
{
    return Slot::current();
}

void ConnectivityProbe::setCurrent(ConnectivityProbe *probe)
{
    Slot::setCurrent(probe);
}

} // namespace platform
