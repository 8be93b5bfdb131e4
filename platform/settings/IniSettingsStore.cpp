#include "platform/settings/IniSettingsStore.h"

#include <QCoreApplication>
#include <QEvent>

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

// Keeps a group open for one call on a kept QSettings object.
class GroupScope
{
public:
    GroupScope(QSettings &settings, const QString &group)
        : m_settings(settings)
    {
        m_settings.beginGroup(group);
    }
    ~GroupScope() { m_settings.endGroup(); }
    GroupScope(const GroupScope &) = delete;
    GroupScope &operator=(const GroupScope &) = delete;

private:
    QSettings &m_settings;
};
} // namespace

IniSettingsStore::IniSettingsStore() = default;

IniSettingsStore::~IniSettingsStore() = default;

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

QSettings &IniSettingsStore::branch(SettingsScope scope) const
{
    std::unique_ptr<QSettings> &kept = scope == SettingsScope::User ? m_user : m_system;
    if (!kept) {
        kept = open(scope);
        // A change makes QSettings post itself a request to write later from its thread's event
        // loop, which would run outside the lock. The store writes at once instead, so the object
        // belongs to no thread and the request is taken back after each write.
        kept->moveToThread(nullptr);
    }
    return *kept;
}

template<typename Work> auto IniSettingsStore::withBranch(SettingsScope scope, Work work) const
{
    QMutexLocker lock(&m_mutex);
    QSettings &settings = branch(scope);
    // Cheap while the file is as it was last read or written: Qt compares its size and time and
    // parses it again only when another process changed it.
    settings.sync();
    return work(settings);
}

template<typename Work> void IniSettingsStore::change(SettingsScope scope, Work work)
{
    withBranch(scope, [&work](QSettings &settings) {
        work(settings);
        settings.sync();
        QCoreApplication::removePostedEvents(&settings, QEvent::UpdateRequest);
    });
}

QVariant IniSettingsStore::value(SettingsScope scope, const QString &key,
                                 const QVariant &defaultValue) const
{
    return withBranch(scope, [&](QSettings &settings) {
        return settings.contains(key) ? asFileGivesBack(settings.value(key)) : defaultValue;
    });
}

bool IniSettingsStore::contains(SettingsScope scope, const QString &key) const
{
    return withBranch(scope, [&](QSettings &settings) { return settings.contains(key); });
}

bool IniSettingsStore::groupExists(SettingsScope scope, const QString &group) const
{
    return withBranch(scope, [&](QSettings &settings) {
        if (group.isEmpty())
            return !settings.allKeys().isEmpty();
        const GroupScope parent(settings, parentOf(group));
        return settings.childGroups().contains(nameOf(group));
    });
}

QStringList IniSettingsStore::childKeys(SettingsScope scope, const QString &group) const
{
    return withBranch(scope, [&](QSettings &settings) {
        const GroupScope opened(settings, group);
        return settings.childKeys();
    });
}

void IniSettingsStore::setValue(SettingsScope scope, const QString &key, const QVariant &value)
{
    change(scope, [&](QSettings &settings) { settings.setValue(key, value); });
}

void IniSettingsStore::setValues(SettingsScope scope, const QList<QPair<QString, QVariant>> &values)
{
    change(scope, [&](QSettings &settings) {
        for (const auto &entry : values)
            settings.setValue(entry.first, entry.second);
    });
}

void IniSettingsStore::remove(SettingsScope scope, const QString &key)
{
    change(scope, [&](QSettings &settings) { settings.remove(key); });
}

} // namespace platform
