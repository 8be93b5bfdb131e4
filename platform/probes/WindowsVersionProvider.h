#pragma once

// Which Windows the program runs on, for the usage reports that name it. Tests hand in the
// version they need.
class WindowsVersionProvider
{
public:
    virtual ~WindowsVersionProvider() = default;
    virtual bool isWindowsVersionOrGreater(unsigned short major, unsigned short minor,
                                           unsigned short servicePackMajor) const = 0;
    // The Windows build number; 0 when the system is no Windows.
    virtual unsigned buildVersion() const = 0;
};
