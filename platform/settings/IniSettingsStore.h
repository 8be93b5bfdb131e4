#pragma once

#include "platform/settings/SettingsStore.h"

#include <QSettings>
#include <memory>

namespace platform {

// The suite's settings as one INI file: QSettings("talmere", "Vedevu"), the user's branch in
// UserScope ($XDG_CONFIG_HOME/talmere/Vedevu.conf), the machine's in SystemScope.
//
// Each call works on a QSettings object of its own, so calls from several threads never share
// one: Qt allows distinct QSettings objects in different threads at once, also on the same file.
// They share the parsed file under Qt's lock, which also makes a write visible at once to every
// other object on the same file in this process. Each call
// also re-reads the file when another process changed it. Each write call rewrites the file
// safely (a new file, flushed, then renamed), which costs milliseconds: write many keys with
// setValues().
class IniSettingsStore : public SettingsStore
{
public:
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
};

} // namespace platform
