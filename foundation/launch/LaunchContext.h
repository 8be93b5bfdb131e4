#pragma once

#include "foundation/launch/HashDigestSet.h"
#include "foundation/launch/InstallLookup.h"
#include "foundation/launch/LaunchVerify.h"
#include "foundation/launch/ScenarioEnv.h"

#include <QString>

namespace platform {
class DocumentOpener;
class ProcessStarter;
} // namespace platform

namespace corvolite {

// What the launch library asks of the system, beside the settings store of the process. The
// program's own context wires the real ones; a test builds a context of its own.
struct LaunchSeams
{
    platform::ProcessStarter *starter = nullptr;
    platform::DocumentOpener *opener = nullptr;
    QString executablePath; // the running program's executable file
};

// The launch library's process-wide memory: its seams and every value it computes once and keeps
// (digest set, places, switches, the scenario hand-overs in progress). The free functions work on
// the current context: the program's own, or one that a test installed. A context outlives every
// call that uses it.
class LaunchContext
{
public:
    explicit LaunchContext(const LaunchSeams &seams);
    LaunchContext(const LaunchContext &) = delete;
    LaunchContext &operator=(const LaunchContext &) = delete;

    const LaunchSeams &seams() const { return m_seams; }
    HashDigestSet &hashDigests() { return m_hashDigests; }
    InstallLookupCache &installLookup() { return m_installLookup; }
    LaunchVerifyCache &launchVerify() { return m_launchVerify; }
    ScenarioEnvironment &scenarioEnvironment() { return m_scenarioEnvironment; }

    static LaunchContext &current();
    // Makes context the current one; nullptr returns to the program's own.
    static void install(LaunchContext *context);

private:
    LaunchSeams m_seams;
    HashDigestSet m_hashDigests;
    InstallLookupCache m_installLookup;
    LaunchVerifyCache m_launchVerify;
    ScenarioEnvironment m_scenarioEnvironment;
};

} // namespace corvolite
