#include "platform/probes/PlatformProbes.h"

#include <QFileInfo>
#include <QtGlobal>

bool isWindowsVersionOrGreater(unsigned short, unsigned short, unsigned short)
{
    return false;
}

// The predicates keep their version arithmetic so that they stay true to their definitions
// should the version test ever answer differently.
bool isWindowsXP()
{
    return isWindowsVersionOrGreater(5, 1, 0) && !isWindowsVersionOrGreater(6, 0, 0);
}

bool isWindowsVistaOrGreater()
{
    return isWindowsVersionOrGreater(6, 0, 0);
}

bool isWindows7OrGreater()
{
    return isWindowsVersionOrGreater(6, 1, 0);
}

bool isWindows7()
{
    return isWindowsVersionOrGreater(6, 1, 0) && !isWindowsVersionOrGreater(6, 2, 0);
}

bool isWindows8x()
{
    return isWindowsVersionOrGreater(6, 2, 0) && !isWindowsVersionOrGreater(10, 0, 0);
}

bool isWindows10OrGreater()
{
    return isWindowsVersionOrGreater(10, 0, 0);
}

bool isWindows11OrLater()
{
    // Windows 11 still reports version 10.0; only its build number tells it apart, and there is
    // no Windows build number to ask for here.
    return false;
}

bool is64BitWindows()
{
    return false;
}

bool isPackagedProcess()
{
    static const bool packaged
        = QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
    return packaged;
}
