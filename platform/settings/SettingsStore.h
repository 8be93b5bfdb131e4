#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

// The current user's branch and the machine's branch of the suite's settings.
enum class SettingsScope { User, System };

// The one store behind every settings branch of the suite. A key is its groups and its name
// joined by "/" ("6.0/Common/InstallRoot"); a group is such a path without the name. The suite's
// branch names ("Software\talmere\zevazi", "Software\Talmere\Vedevu", ...) all address this
// store; groupOfBranchKey() turns a branch key path into its group.
//
// Every implementation is safe to call from any thread.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The stored value, or defaultValue when the key is absent.
    virtual QVariant value(SettingsScope scope, const QString &key,
                           const QVariant &defaultValue = QVariant()) const = 0;
    virtual bool contains(SettingsScope scope, const QString &key) const = 0;
    // Whether the group holds any key or sub-group (an empty group does not exist).
    virtual bool groupExists(SettingsScope scope, const QString &group) const = 0;
    // The names of the keys directly in the group, in the store's order.
    virtual QStringList childKeys(SettingsScope scope, const QString &group) const = 0;
    virtual void setValue(SettingsScope scope, const QString &key, const QVariant &value) = 0;
    // Writes several keys at once: the settings file is rewritten once, not once per key.
    virtual void setValues(SettingsScope scope, const QList<QPair<QString, QVariant>> &values) = 0;
    // Removes the key, or the whole group with everything below it.
    virtual void remove(SettingsScope scope, const QString &key) = 0;

    // The store of the process: the suite's settings file unless a test installed another.
    static SettingsStore &instance();
    // Installs a store in place of the settings file (nullptr restores the file); the caller
    // keeps ownership and keeps it alive while it is installed.
    static void setInstance(SettingsStore *store);

    // The group of a registry-style key path below a root: "Software\talmere\zevazi\6.0\Common"
    // gives "6.0/Common". The suite's branch "Software\talmere\<product>" (any letter case) is the
    // store itself; any other path keeps all its components as groups.
    static QString groupOfBranchKey(const QString &keyPath);

    // A folder path used as a key name: "/" and "\" (and "%") are percent-encoded, so the path
    // stays one key instead of nesting groups. pathFromKey() restores the path.
    static QString keyOfPath(const QString &path);
    static QString pathFromKey(const QString &key);
};

} // namespace platform
