#pragma once

#include "foundation/launch/KeptValue.h"

#include <QString>
#include <atomic>
#include <functional>

// What the install-path helpers ask of the system.
struct InstallPathSeams
{
    std::function<QString()> executablePath; // the host process's executable file
    std::function<QString()> modulePath; // the file that holds the plug-in's own code
};

// What the helpers keep once found; a text is kept once it is not empty.
struct InstallPathCache
{
    corvolite::KeptText installRoot;
    corvolite::KeptText ownModulePath;
    corvolite::KeptText moduleDir;
    corvolite::KeptText hostExecutableDir;
    corvolite::KeptText makerAppDataDir;
    corvolite::KeptText pluginFileVersion;
    // Only a true answer is kept; a false one is asked again at the next call.
    std::atomic<bool> runningInProductExe { false };
};

// The install-path helpers' process-wide memory: their seams and the values they keep once
// found. The helpers work on the current context: the program's own, or one that a test
// installed for its lifetime.
class InstallPathContext
{
public:
    explicit InstallPathContext(InstallPathSeams seams);
    InstallPathContext(const InstallPathContext &) = delete;
    InstallPathContext &operator=(const InstallPathContext &) = delete;

    const InstallPathSeams &seams() const { return m_seams; }
    InstallPathCache &cache() { return m_cache; }

    static InstallPathContext &current();
    // Makes context the current one; nullptr returns to the program's own.
    static void install(InstallPathContext *context);

private:
    InstallPathSeams m_seams;
    InstallPathCache m_cache;
};
