#pragma once

#include <QString>

// Reading one of the suite's values by its full registry-style path, such as
// "HKEY_CURRENT_USER\Software\Talmere\Vedevu\6.0\Common\DistSrc". The current user's root is the
// user's branch of the settings store, the machine's root its system branch; the other roots
// have no branch here, so opening a key below them fails. Both registry views read the same
// store.

enum class RegistryRoot { None, CurrentUser, LocalMachine, Users, ClassesRoot, CurrentConfig };

// Views: -1 tries the 64-bit view, then the 32-bit one; any other value is combined with the
// read access (0: the process's own view).
constexpr int kRegistryViewBoth = -1;
constexpr int kRegistryViewOwn = 0;

// Status codes in the HRESULT form of the registry errors.
constexpr qint32 kRegistryOk = 0;
constexpr qint32 kRegistryFileNotFound = qint32(0x80070002);
constexpr qint32 kRegistryMoreData = qint32(0x800700EA);

// Reads the value into *buffer when it fits bufferChars characters with its terminating zero;
// the value's type is not checked. *buffer is left alone on failure.
qint32 regQueryString(RegistryRoot root, const QString &subkey, const QString &valueName,
                      QString *buffer, uint bufferChars, int view);
// The path is root "\" key path "\" value name; the root is matched exactly, letter case included.
qint32 regReadByPath(const QString &path, QString *buffer, uint bufferChars, int view);
// The machine-wide path of a current-user path; other paths unchanged.
QString machinePathOf(const QString &path);
// The suite's distribution source: the user's "DistSrc", else the machine's, else empty.
QString readDistSrc();
