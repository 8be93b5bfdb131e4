#pragma once

#include "platform/settings/SettingsStore.h"

#include <QMutex>
#include <QSettings>
#include <memory>

namespace platform {

// The suite's settings as one INI file: QSettings("talmere", "Vedevu"), the user's branch in
// UserScope ($XDG_CONFIG_HOME/talmere/Vedevu.conf), the machine's in SystemScope.
//
// The store keeps one QSettings per branch for its whole life, so a read is a lookup in the parsed
// file instead of a new parse: a large settings file would otherwise be parsed again on every
// call. Calls take the store's lock, as one QSettings object must not be used by two threads at
// once. Before each call the file is looked at and parsed again only when another process has
// changed it; other QSettings objects of this process on the same file share the parsed file, so
// their writes are seen at once. Each write call rewrites the file safely (a new file, flushed,
// then renamed), which costs milliseconds: write many keys with setValues().
class IniSettingsStore : public SettingsStore
{
public:
    IniSettingsStore();
    ~IniSettingsStore() override;

    QVariant value(SettingsScope scope, const QString &key,
                   const QVariant &defaultValue = QVariant()) const override;
    bool contains(SettingsScope scope, const QString &key) const override;
    bool groupExists(SettingsScope scope, const QString &group) const override;
    QStringList childKeys(SettingsScope scope, const QString &group) const override;
    void setValue(SettingsScope scope, const QString &key, const QVariant &value) override;
    void setValues(SettingsScope scope, const QList<QPair<QString, QVariant>> &values) override;
    void remove(SettingsScope scope, const QString &key) override;

    // The arguments that open the store as a QSettings, for classes that are QSettings
    // themselves: QSettings(format(), qtScope(scope), organization(), application()).
    static QSettings::Format format();
    static QSettings::Scope qtScope(SettingsScope scope);
    static QString organization();
    static QString application();
    // One branch alone: the user's branch does not fall back to the machine's.
    static std::unique_ptr<QSettings> open(SettingsScope scope);

private:
    // Runs work on the branch's kept QSettings, up to date with the file, under the lock.
    template<typename Work> auto withBranch(SettingsScope scope, Work work) const;
    // Runs a change and writes it to the file before the lock is let go.
    template<typename Work> void change(SettingsScope scope, Work work);
    QSettings &branch(SettingsScope scope) const;

    mutable QMutex m_mutex;
    mutable std::unique_ptr<QSettings> m_user;
    mutable std::unique_ptr<QSettings> m_system;
};

} // namespace platform
