#include "platform/settings/IniSettingsStore.h"

namespace platform {

namespace {
// The INI file gives numbers and switches back as text once it is read again; answering them as
// text at once keeps a value's type the same before and after the file is re-read.
QVariant asFileGivesBack(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toString();
    default:
        return value;
    }
}

QString parentOf(const QString &key)
{
    const int slash = key.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : key.left(slash);
}

QString nameOf(const QString &key)
{
    return key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
}
} // namespace

QSettings::Format IniSettingsStore::format()
{
    return QSettings::IniFormat;
}

QSettings::Scope IniSettingsStore::qtScope(SettingsScope scope)
{
    return scope == SettingsScope::User ? QSettings::UserScope : QSettings::SystemScope;
}

QString IniSettingsStore::organization()
{
    return QStringLiteral("talmere");
}

QString IniSettingsStore::application()
{
    return QStringLiteral("Vedevu");
}

std::unique_ptr<QSettings> IniSettingsStore::open(SettingsScope scope)
{
    auto settings
        = std::make_unique<QSettings>(format(), qtScope(scope), organization(), application());
    // A registry key of one root never shows another root's values.
    settings->setFallbacksEnabled(false);
    return settings;
}

QVariant IniSettingsStore::value(SettingsScope scope, const QString &key,
                                 const QVariant &defaultValue) const
{
    const auto settings = open(scope);
    if (!settings->contains(key))
        return defaultValue;
    return asFileGivesBack(settings->value(key));
}

bool IniSettingsStore::contains(SettingsScope scope, const QString &key) const
{
    return open(scope)->contains(key);
}

bool IniSettingsStore::groupExists(SettingsScope scope, const QString &group) const
{
    if (group.isEmpty())
        return !open(scope)->allKeys().isEmpty();
    const auto settings = open(scope);
    settings->beginGroup(parentOf(group));
    return settings->childGroups().contains(nameOf(group));
}

QStringList IniSettingsStore::childKeys(SettingsScope scope, const QString &group) const
{
    const auto settings = open(scope);
    settings->beginGroup(group);
    return settings->childKeys();
}

void IniSettingsStore::setValue(SettingsScope scope, const QString &key, const QVariant &value)
{
    open(scope)->setValue(key, value);
}

void IniSettingsStore::setValues(SettingsScope scope, const QList<QPair<QString, QVariant>> &values)
{
    const auto settings = open(scope);
    for (const auto &entry : values)
        settings->setValue(entry.first, entry.second);
}

void IniSettingsStore::remove(SettingsScope scope, const QString &key)
{
    open(scope)->remove(key);
}

} // namespace platform
