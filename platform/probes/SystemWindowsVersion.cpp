/*
 * Forwards the version question to the global function of the same name; without the leading ::
 * the method would call itself.
 */
#include "platform/probes/SystemWindowsVersion.h"

#include "platform/probes/PlatformProbes.h"

bool SystemWindowsVersion::isWindowsVersionOrGreater(unsigned short major, unsigned short minor,
                                                     unsigned short servicePackMajor) const
{
    return ::isWindowsVersionOrGreater(major, minor, servicePackMajor);
}
