#pragma once

#include "platform/settings/SettingsStore.h"

#include <QMap>
#include <QMutex>
#include <QPair>
#include <QVector>

namespace platform {

// An in-memory store for tests. It records every write and counts the reads of each key, so a
// test can tell what a component wrote and how often it asked.
class FakeSettingsStore : public SettingsStore
{
public:
    using Write = QPair<SettingsScope, QString>;

    QVariant value(SettingsScope scope, const QString &key,
                   const QVariant &defaultValue = QVariant()) const override;
    bool contains(SettingsScope scope, const QString &key) const override;
    bool groupExists(SettingsScope scope, const QString &group) const override;
    QStringList childKeys(SettingsScope scope, const QString &group) const override;
    void setValue(SettingsScope scope, const QString &key, const QVariant &value) override;
    void setValues(SettingsScope scope, const QList<QPair<QString, QVariant>> &values) override;
    void remove(SettingsScope scope, const QString &key) override;

    // The keys written since the start or the last clearRecord(), in order.
    QVector<Write> writes() const;
    // How often value() was asked for the key.
    int readCount(SettingsScope scope, const QString &key) const;
    void clearRecord();
    // Every key with its value, in key order.
    QMap<QString, QVariant> values(SettingsScope scope) const;

private:
    using Values = QMap<QString, QVariant>;
    Values &valuesOf(SettingsScope scope);
    const Values &valuesOf(SettingsScope scope) const;

    mutable QMutex m_mutex;
    Values m_user;
    Values m_system;
    QVector<Write> m_writes;
    mutable QMap<Write, int> m_reads;
};

} // namespace platform
