#pragma once

// Questions the rest of the system asks before it uses a feature of one operating system. The
// Windows version family is never the running system here, so every version predicate answers
// false; code that asks them keeps its non-Windows path.

bool isWindowsVersionOrGreater(unsigned short major, unsigned short minor,
                               unsigned short servicePackMajor);

bool isWindowsXP();
bool isWindowsVistaOrGreater();
bool isWindows7OrGreater();
bool isWindows7();
bool isWindows8x();
bool isWindows10OrGreater();
bool isWindows11OrLater();

// A 32-bit process on a 64-bit Windows; never the case here.
bool is64BitWindows();

// True inside a Flatpak sandbox ("/.flatpak-info" exists) or a Snap ($SNAP is set). Asked once
// per process; the first answer stands even if the environment changes later.
bool isPackagedProcess();
