/*
 * Keeps settings in memory, one sorted map per scope, and records reads and writes for tests to
 * inspect. Groups are not stored: a group exists as long as some key starts with its name and a
 * slash. One mutex guards the maps and both records.
 */
#include "tests/support/FakeSettingsStore.h"

namespace platform {

namespace {
// The slash keeps "a" from matching "ab/c". An empty group gives an empty prefix, which matches
// every key in the scope.
QString groupPrefix(const QString &group)
{
    return group.isEmpty() ? QString() : group + QLatin1Char('/');
}
} // namespace

// Returns a reference into the guarded maps, so callers hold the mutex while they use it.
FakeSettingsStore::Values &FakeSettingsStore::valuesOf(SettingsScope scope)
{
    return scope == SettingsScope::User ? m_user : m_system;
}

const FakeSettingsStore::Values &FakeSettingsStore::valuesOf(SettingsScope scope) const
{
    return scope == SettingsScope::User ? m_user : m_system;
}

QVariant FakeSettingsStore::value(SettingsScope scope, const QString &key,
                                  const QVariant &defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    // Counted even when the key is missing and the default is returned.
    ++m_reads[Write(scope, key)];
    return valuesOf(scope).value(key, defaultValue);
}

bool FakeSettingsStore::contains(SettingsScope scope, const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return valuesOf(scope).contains(key);
}

bool FakeSettingsStore::groupExists(SettingsScope scope, const QString &group) const
{
    QMutexLocker lock(&m_mutex);
    const QString prefix = groupPrefix(group);
    const Values &values = valuesOf(scope);
    // Keys are sorted, so the first one not below the prefix settles whether any match.
    const auto next = values.lowerBound(prefix);
    return next != values.end() && next.key().startsWith(prefix);
}

QStringList FakeSettingsStore::childKeys(SettingsScope scope, const QString &group) const
{
    QMutexLocker lock(&m_mutex);
    const QString prefix = groupPrefix(group);
    QStringList keys;
    const Values &values = valuesOf(scope);
    for (auto it = values.lowerBound(prefix); it != values.end() && it.key().startsWith(prefix);
         ++it) {
        // With "a/b" and "a/c/d" stored, group "a" yields only "b"; "c/d" lies deeper.
        const QString rest = it.key().mid(prefix.size());
        if (!rest.contains(QLatin1Char('/')))
            keys.append(rest);
    }
    return keys;
}

void FakeSettingsStore::setValue(SettingsScope scope, const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    valuesOf(scope).insert(key, value);
    m_writes.append(Write(scope, key));
}

// Each setValue call locks for itself, so the lock is not held here and other threads can read
// between entries.
void FakeSettingsStore::setValues(SettingsScope scope,
                                  const QList<QPair<QString, QVariant>> &values)
{
    for (const auto &entry : values)
        setValue(scope, entry.first, entry.second);
}

// Removes the key and everything below it, without recording a write.
void FakeSettingsStore::remove(SettingsScope scope, const QString &key)
{
    QMutexLocker lock(&m_mutex);
    Values &values = valuesOf(scope);
    values.remove(key);
    const QString prefix = groupPrefix(key);
    for (auto it = values.lowerBound(prefix); it != values.end() && it.key().startsWith(prefix);)
        it = values.erase(it);
}

QVector<FakeSettingsStore::Write> FakeSettingsStore::writes() const
{
    QMutexLocker lock(&m_mutex);
    return m_writes;
}

int FakeSettingsStore::readCount(SettingsScope scope, const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_reads.value(Write(scope, key));
}

// Forgets the recorded accesses but keeps the stored values, so a test can prepare settings first
// and count afterwards.
void FakeSettingsStore::clearRecord()
{
    QMutexLocker lock(&m_mutex);
    m_writes.clear();
    m_reads.clear();
}

QMap<QString, QVariant> FakeSettingsStore::values(SettingsScope scope) const
{
    QMutexLocker lock(&m_mutex);
    return valuesOf(scope);
}

} // namespace platform
