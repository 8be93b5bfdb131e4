/*
 * Splits a registry-style path into root, key and value name and reads the value as text from the
 * settings store. regReadByPath splits, regQueryString handles the views and queryInView reads;
 * the status travels back up, and the buffer is written only on success. readDistSrc tries the
 * user's path, then the machine's.
 */
#include "foundation/core/RegistryValue.h"

#include "platform/settings/SettingsStore.h"

#include <optional>

namespace {
using platform::SettingsScope;
using platform::SettingsStore;

const QLatin1String kUserRootLong("HKEY_CURRENT_USER");
const QLatin1String kMachineRootLong("HKEY_LOCAL_MACHINE");
const QString kDistSrcPath
    = QStringLiteral("HKEY_CURRENT_USER\\Software\\Talmere\\Vedevu\\6.0\\Common\\DistSrc");
// Counts the terminating zero, so the longest text that fits has 259 characters.
constexpr uint kDistSrcChars = 260;

RegistryRoot rootOfText(const QString &text)
{
    static const struct
    {
        const char *shortName;
        const char *longName;
        RegistryRoot root;
    } kRoots[] = {
        { "HKCU", "HKEY_CURRENT_USER", RegistryRoot::CurrentUser },
        { "HKLM", "HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine },
        { "HKU", "HKEY_USERS", RegistryRoot::Users },
        { "HKCR", "HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot },
        { "HKCC", "HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig },
    };
    for (const auto &entry : kRoots) {
        if (text == QLatin1String(entry.shortName) || text == QLatin1String(entry.longName))
            return entry.root;
    }
    return RegistryRoot::None;
}

std::optional<SettingsScope> scopeOfRoot(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::CurrentUser:
        return SettingsScope::User;
    case RegistryRoot::LocalMachine:
        return SettingsScope::System;
    default:
        return std::nullopt;
    }
}

// One open-and-read in one view; both views of a root are the same branch of the store.
qint32 queryInView(RegistryRoot root, const QString &subkey, const QString &valueName,
                   QString *buffer, uint bufferChars)
{
    const std::optional<SettingsScope> scope = scopeOfRoot(root);
    const SettingsStore &store = SettingsStore::instance();
    const QString group = SettingsStore::groupOfBranchKey(subkey);
    // The scope is tested first because an empty optional must not be dereferenced.
    if (!scope || !store.groupExists(*scope, group))
        return kRegistryFileNotFound;
    // Group "A/B" and value "C" give "A/B/C"; an empty group adds no leading slash.
    const QString key = group.isEmpty() ? valueName : group + QLatin1Char('/') + valueName;
    if (!store.contains(*scope, key))
        return kRegistryFileNotFound;
    const QString text = store.value(*scope, key).toString();
    if (uint(text.size()) + 1 > bufferChars)
        return kRegistryMoreData;
    *buffer = text;
    return kRegistryOk;
}
} // namespace

qint32 regQueryString(RegistryRoot root, const QString &subkey, const QString &valueName,
                      QString *buffer, uint bufferChars, int view)
{
    const qint32 status = queryInView(root, subkey, valueName, buffer, bufferChars);
    // With both views requested, any failure leads to the second read, kRegistryMoreData included.
    if (status == kRegistryOk || view != kRegistryViewBoth)
        return status;
    return queryInView(root, subkey, valueName, buffer, bufferChars);
}

qint32 regReadByPath(const QString &path, QString *buffer, uint bufferChars, int view)
{
    // "HKCU\A\B\C" splits into root "HKCU", key "A\B" and value "C"; "HKCU\C" has equal separators
    // and so an empty key.
    const int firstSeparator = path.indexOf(QLatin1Char('\\'));
    const int lastSeparator = path.lastIndexOf(QLatin1Char('\\'));
    const RegistryRoot root = rootOfText(firstSeparator < 0 ? path : path.left(firstSeparator));
    const QString valueName = path.mid(lastSeparator + 1);
    const QString subkey = lastSeparator > firstSeparator
        ? path.mid(firstSeparator + 1, lastSeparator - firstSeparator - 1)
        : QString();
    return regQueryString(root, subkey, valueName, buffer, bufferChars, view);
}

QString machinePathOf(const QString &path)
{
    // Only the long root name is replaced; a path starting with "HKCU" comes back unchanged.
    if (!path.startsWith(kUserRootLong))
        return path;
    return kMachineRootLong + path.mid(kUserRootLong.size());
}

QString readDistSrc()
{
    QString buffer;
    // A user value that is too long also falls back to the machine's, but an empty one counts as
    // success and ends the search.
    if (regReadByPath(kDistSrcPath, &buffer, kDistSrcChars, kRegistryViewOwn) != kRegistryOk)
        regReadByPath(machinePathOf(kDistSrcPath), &buffer, kDistSrcChars, kRegistryViewOwn);
    // Cuts at the first embedded zero; without one, indexOf gives -1 and left(-1) keeps the entire
    // text.
    return buffer.left(buffer.indexOf(QChar(0)));
}
