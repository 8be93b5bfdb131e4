#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace platform {
class SettingsStore;
}

// Typed access to the plug-in's group of the suite's settings (the photo group below "6.0",
// "plugins") and to its sub-groups. Every call reads or writes the store at once; a sub-group
// call addresses the sub-group for that call only.
//
// The holder keeps no state besides the store it goes through, and the store is safe from any
// thread, so a holder may be used from any thread.
class PluginSettings
{
public:
    PluginSettings();
    explicit PluginSettings(platform::SettingsStore &store);

    bool contains(const QString &key) const;
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);
    // Writes several keys of the photo group (a key may name a sub-group: "tansel/size") at once.
    void setValues(const QList<QPair<QString, QVariant>> &values);

    bool groupContains(const QString &group, const QString &key) const;
    QVariant groupValue(const QString &group, const QString &key,
                        const QVariant &defaultValue = QVariant()) const;
    void setGroupValue(const QString &group, const QString &key, const QVariant &value);
    void groupRemove(const QString &group, const QString &key);

private:
    QString keyPath(const QString &key) const;
    QString keyPath(const QString &group, const QString &key) const;

    platform::SettingsStore &m_store;
};
