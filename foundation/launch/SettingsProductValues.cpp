/*
 * Keeps registry-style product values in INI files. Each call opens its own QSettings for the
 * branch's scope and turns the backslash key and the name into one slash-separated path, so the
 * class holds no state between calls. Reading and writing must go on using the same path and the
 * same store names, or a written value would not be found again.
 */
#include "foundation/launch/SettingsProductValues.h"

#include <QSettings>
#include <QStringList>

namespace corvolite {

namespace {
// Every branch of the suite ("Software\Talmere\Vedevu", "SOFTWARE\talmere\Vedevu", ...) is one
// settings store; what follows the product becomes its groups. Other keys keep their path below
// "Software" as groups.
QString groupOfKey(const QString &key)
{
    // "Software\Talmere\Vedevu\6.0\Common" becomes "6.0/Common", and "Software\Other\App" becomes
    // "Other/App". Skipping empty parts makes leading, trailing and doubled backslashes harmless.
    QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    if (parts.size() >= 2 && parts.at(0).compare(QLatin1String("Talmere"), Qt::CaseInsensitive) == 0
        && parts.at(1).compare(QLatin1String("Vedevu"), Qt::CaseInsensitive) == 0)
        parts = parts.mid(2);
    return parts.join(QLatin1Char('/'));
}

QSettings::Scope scopeOf(ProductBranch branch)
{
    return branch == ProductBranch::Machine ? QSettings::SystemScope : QSettings::UserScope;
}

QString valuePath(const QString &key, const QString &name)
{
    const QString group = groupOfKey(key);
    // A key that names just the product has no group; its values sit at the top level, without a
    // leading slash.
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}
} // namespace

QVariant SettingsProductValues::value(ProductBranch branch, const QString &key,
                                      const QString &name) const
{
    const QSettings settings(QSettings::IniFormat, scopeOf(branch), QStringLiteral("talmere"),
                             QStringLiteral("Vedevu"));
    return settings.value(valuePath(key, name));
}

bool SettingsProductValues::setValue(ProductBranch branch, const QString &key, const QString &name,
                                     const QString &text)
{
    QSettings settings(QSettings::IniFormat, scopeOf(branch), QStringLiteral("talmere"),
                       QStringLiteral("Vedevu"));
    settings.setValue(valuePath(key, name), text);
    // Writes the file now, so that status() can report a failed write; otherwise the write would
    // come after the result was settled.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace corvolite
