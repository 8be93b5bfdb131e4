/*
 * Keeps the program-wide policy port in a SeamSlot whose default type is LocalPolicyPort; both
 * static methods forward to it.
 */
#include "platform/policy/PolicyPort.h"

#include "platform/policy/LocalPolicyPort.h"
#include "platform/shell/SeamSlot.h"

namespace platform {

namespace {
using Slot = SeamSlot<PolicyPort, LocalPolicyPort>;
} // namespace

PolicyPort &PolicyPort::current()
{
    return Slot::current();
}

void PolicyPort::setCurrent(PolicyPort *port)
{
    Slot::setCurrent(port);
}

} // namespace platform
