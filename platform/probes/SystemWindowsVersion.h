#pragma once

#include "platform/probes/WindowsVersionProvider.h"

// The running system's answer: this system is no Windows, so no version is reached and the
// build number is 0.
class SystemWindowsVersion : public WindowsVersionProvider
{
public:
    bool isWindowsVersionOrGreater(unsigned short major, unsigned short minor,
                                   unsigned short servicePackMajor) const override;
    unsigned buildVersion() const override { return 0; }
};
