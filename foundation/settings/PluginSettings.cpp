/*
 * Turns short key names into full paths below the photo group and passes each call to the settings
 * store in the user scope. Both keyPath forms start from one shared group prefix, so a read and a
 * write of the same key meet at the same entry. Nothing is cached here, so a value changed
 * elsewhere in the store is not hidden by an older copy.
 */
#include "foundation/settings/PluginSettings.h"

#include "platform/settings/SettingsStore.h"

namespace {
using platform::SettingsScope;
using platform::SettingsStore;

// The plug-in's branch and groups, as the suite names them.
const QString &photoGroup()
{
    // Converted once, at the first call; the language makes this initialization run once even when
    // several threads arrive together.
    static const QString group = SettingsStore::groupOfBranchKey(
        QStringLiteral("Software\\talmere\\zevazi\\6.0\\plugins\\photo"));
    return group;
}
} // namespace

PluginSettings::PluginSettings()
    : PluginSettings(SettingsStore::instance())
{
}

// Only a reference is kept, so the store must outlive this object.
PluginSettings::PluginSettings(SettingsStore &store)
    : m_store(store)
{
}

QString PluginSettings::keyPath(const QString &key) const
{
    return photoGroup() + QLatin1Char('/') + key;
}

// Group "tansel" with key "size" gives the same path as the single key "tansel/size", so either
// form reaches the entry.
QString PluginSettings::keyPath(const QString &group, const QString &key) const
{
    return photoGroup() + QLatin1Char('/') + group + QLatin1Char('/') + key;
}

bool PluginSettings::contains(const QString &key) const
{
    return m_store.contains(SettingsScope::User, keyPath(key));
}

QVariant PluginSettings::value(const QString &key, const QVariant &defaultValue) const
{
    return m_store.value(SettingsScope::User, keyPath(key), defaultValue);
}

void PluginSettings::setValue(const QString &key, const QVariant &value)
{
    m_store.setValue(SettingsScope::User, keyPath(key), value);
}

void PluginSettings::setValues(const QList<QPair<QString, QVariant>> &values)
{
    QList<QPair<QString, QVariant>> paths;
    paths.reserve(values.size());
    for (const auto &entry : values)
        paths.append({ keyPath(entry.first), entry.second });
    // One store call carries the whole list, in the caller's order, rather than one call per key.
    m_store.setValues(SettingsScope::User, paths);
}

bool PluginSettings::groupContains(const QString &group, const QString &key) const
{
    return m_store.contains(SettingsScope::User, keyPath(group, key));
}

QVariant PluginSettings::groupValue(const QString &group, const QString &key,
                                    const QVariant &defaultValue) const
{
    return m_store.value(SettingsScope::User, keyPath(group, key), defaultValue);
}

void PluginSettings::setGroupValue(const QString &group, const QString &key, const QVariant &value)
{
    m_store.setValue(SettingsScope::User, keyPath(group, key), value);
}

void PluginSettings::groupRemove(const QString &group, const QString &key)
{
    m_store.remove(SettingsScope::User, keyPath(group, key));
}
