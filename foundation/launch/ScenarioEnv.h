#pragma once

#include <QMap>
#include <QMutex>
#include <QProcessEnvironment>
#include <QString>
#include <optional>

// The scenario hand-over: starts of the suite's misc-tools program, and starts whose parameters
// name a user, hand their parameters to the child through environment variables:
//   "_k_Scenario_t_"                 the stamp of the hand-overs in progress
//   "_k_Scenario_t_" + stamp         the entries of the starts in progress ("&&tag_id" each)
//   "_k_Scenario_t_" + stamp + entry the parameters of that start
// The variables are published into the launch library's own table, never into this process's
// environment (a child that another thread starts meanwhile would inherit them), and each child
// receives only its own start's variables.

namespace corvolite {

class ScenarioEnvRecord;

// The variables of the hand-overs in progress. Every publish and withdraw runs under its one
// lock, so overlapping starts keep the entry list whole.
class ScenarioEnvironment
{
public:
    QString value(const QString &name) const;
    void publish(ScenarioEnvRecord &record);
    void withdraw(const ScenarioEnvRecord &record);

private:
    mutable QMutex m_mutex;
    QMap<QString, QString> m_values;
};

// The hand-over of one start, owned by that start's call. When it goes away with a non-empty
// stamp it withdraws what it published.
class ScenarioEnvRecord
{
public:
    ScenarioEnvRecord() = default;
    ScenarioEnvRecord(ScenarioEnvRecord &&other) noexcept;
    ScenarioEnvRecord &operator=(ScenarioEnvRecord &&other) = delete;
    ScenarioEnvRecord(const ScenarioEnvRecord &) = delete;
    ~ScenarioEnvRecord();

    QString stamp;
    QString entry;
    QString parameters;

    // This start's own variables, added to a child's environment.
    void addTo(QProcessEnvironment *environment) const;
};

// Whether a start hands its parameters over: the misc-tools program, or parameters that name a
// user ("-User=", letter case counts). No parameters at all never hand anything over.
bool needsScenarioEnv(const QString &file, const std::optional<QString> &parameters);
ScenarioEnvRecord makeScenarioEnv(const QString &tag, const QString &file,
                                  const std::optional<QString> &parameters);
void applyScenarioEnv(ScenarioEnvRecord &record, bool withdraw);
void publishScenarioEnv(ScenarioEnvRecord &record);
void withdrawScenarioEnv(ScenarioEnvRecord &record);
// A variable of the hand-overs in progress; empty when absent.
QString readEnvVariable(const QString &name);

} // namespace corvolite
