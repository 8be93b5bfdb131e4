/*
 * Holds one process-wide set of service pointers; install() overwrites it in place, so references
 * from current() see the replacement.
 */
#include "foundation/services/HelperServices.h"

namespace {
HelperServices &installed()
{
    static HelperServices services;
    return services;
}
} // namespace

const HelperServices &HelperServices::current()
{
    return installed();
}

void HelperServices::install(const HelperServices &services)
{
    installed() = services;
}
