/*
 * Hands a start's parameters to its child in environment variables and keeps a locked table of the
 * hand-overs in progress. Making a record decides whether one is needed, then stamps, numbers and
 * publishes it; the record can then add its variables to a child's environment, and its destructor
 * withdraws them from the table. An empty stamp marks a record with nothing published, and
 * withdrawing, moving and adding all rely on that. Publishing may replace the stamp, so it has to
 * come before addTo.
 */
#include "foundation/launch/ScenarioEnv.h"

#include "foundation/launch/LaunchContext.h"

#include <QDateTime>
#include <QMutexLocker>
#include <atomic>

namespace corvolite {

namespace {
const QString kScenarioVariable = QStringLiteral("_k_Scenario_t_");
const QString kMiscToolsName = QStringLiteral("zoamisc");

// Identifies a record while it lives; a counter rather than the record's address, which would
// tell the child where this process keeps its memory.
std::atomic<quint64> g_nextRecordNumber { 1 };

QString listVariable(const QString &stamp)
{
    return kScenarioVariable + stamp;
}

// Every entry begins with "&&", so an entry ends where the next one begins or with the list;
// "&&T_1" must not match the start of "&&T_12".
int entryPosition(const QString &list, const QString &entry)
{
    // Searching "&&T_12&&T_1" for "&&T_1" first hits position 0, where "2" follows and the hit is
    // rejected; the next hit, at 6, ends with the list and is returned.
    for (int at = list.indexOf(entry); at >= 0; at = list.indexOf(entry, at + 1)) {
        const int end = at + entry.size();
        if (end == list.size() || list.midRef(end).startsWith(QLatin1String("&&")))
            return at;
    }
    return -1;
}

QString baseName(const QString &file)
{
    // Either separator may come last. With neither, both searches give -1 and the whole text is
    // the name.
    const int separator
        = std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    return file.mid(separator + 1);
}
} // namespace

QString ScenarioEnvironment::value(const QString &name) const
{
    const QMutexLocker lock(&m_mutex);
    return m_values.value(name);
}

void ScenarioEnvironment::publish(ScenarioEnvRecord &record)
{
    const QMutexLocker lock(&m_mutex);
    const QString current = m_values.value(kScenarioVariable);
    // Overlapping hand-overs share the stamp of the first: with "100" in the table, a record
    // stamped "103" is changed to "100". Its later withdrawal looks up its variables by that
    // shared stamp.
    if (!current.isEmpty())
        record.stamp = current;
    else
        m_values.insert(kScenarioVariable, record.stamp);
    const QString list = listVariable(record.stamp);
    m_values.insert(list, m_values.value(list) + record.entry);
    m_values.insert(list + record.entry, record.parameters);
}

void ScenarioEnvironment::withdraw(const ScenarioEnvRecord &record)
{
    const QMutexLocker lock(&m_mutex);
    if (record.stamp.isEmpty())
        return;
    const QString list = listVariable(record.stamp);
    m_values.remove(list + record.entry);
    QString current = m_values.value(list);
    // The last entry takes the list and the shared stamp with it, so the next record to be
    // published brings in its own stamp.
    if (current.isEmpty() || current == record.entry) {
        m_values.remove(list);
        m_values.remove(kScenarioVariable);
        return;
    }
    const int at = entryPosition(current, record.entry);
    if (at >= 0)
        m_values.insert(list, current.remove(at, record.entry.size()));
}

ScenarioEnvRecord::ScenarioEnvRecord(ScenarioEnvRecord &&other) noexcept
    : stamp(std::move(other.stamp))
    , entry(std::move(other.entry))
    , parameters(std::move(other.parameters))
{
    // The source must own nothing after the move, or its destructor would withdraw the hand-over
    // while the new owner still needs it.
    other.stamp.clear();
}

ScenarioEnvRecord::~ScenarioEnvRecord()
{
    if (!stamp.isEmpty())
        applyScenarioEnv(*this, true);
}

void ScenarioEnvRecord::addTo(QProcessEnvironment *environment) const
{
    if (stamp.isEmpty())
        return;
    environment->insert(kScenarioVariable, stamp);
    // The child's list holds this entry alone, even when the table's list under the same stamp
    // holds several.
    environment->insert(listVariable(stamp), entry);
    environment->insert(listVariable(stamp) + entry, parameters);
}

bool needsScenarioEnv(const QString &file, const std::optional<QString> &parameters)
{
    if (!parameters)
        return false;
    // A prefix, so that a closing quote after the name does not matter.
    if (baseName(file).left(kMiscToolsName.size()).compare(kMiscToolsName, Qt::CaseInsensitive)
        == 0)
        return true;
    return parameters->contains(QLatin1String("-User="));
}

ScenarioEnvRecord makeScenarioEnv(const QString &tag, const QString &file,
                                  const std::optional<QString> &parameters)
{
    ScenarioEnvRecord record;
    if (!needsScenarioEnv(file, parameters))
        return record;
    // Whole seconds can repeat between records; the running number in the entry is what tells them
    // apart.
    record.stamp = QString::number(QDateTime::currentSecsSinceEpoch());
    record.entry = QStringLiteral("&&") + tag + QLatin1Char('_')
        + QString::number(g_nextRecordNumber.fetch_add(1));
    record.parameters = *parameters;
    // Entry and parameters must be filled in by now, because publishing copies them into the
    // table.
    applyScenarioEnv(record, false);
    return record;
}

void applyScenarioEnv(ScenarioEnvRecord &record, bool withdraw)
{
    if (withdraw)
        withdrawScenarioEnv(record);
    else
        publishScenarioEnv(record);
}

void publishScenarioEnv(ScenarioEnvRecord &record)
{
    LaunchContext::current().scenarioEnvironment().publish(record);
}

void withdrawScenarioEnv(ScenarioEnvRecord &record)
{
    LaunchContext::current().scenarioEnvironment().withdraw(record);
    // Clearing the stamp also keeps the destructor from withdrawing a second time.
    record.stamp.clear(); // withdrawn once, whoever asks again
}

QString readEnvVariable(const QString &name)
{
    return LaunchContext::current().scenarioEnvironment().value(name);
}

} // namespace corvolite
