#pragma once

namespace corvolite {

// The host's sandbox manager: four scope switches, one per kind 0 to 3, each taking on or off.
// It comes from the export "GetSandboxManager" of the host's sandbox library when the host has
// loaded that library; this system's hosts have none, so no scope is entered.
class SandboxManager
{
public:
    virtual ~SandboxManager() = default;
    virtual void switchScope(int kind, bool on) = 0;
};

// Looked up once per process; null without the host's library.
SandboxManager *sandboxManager();

// Encloses exactly one start in a sandbox scope of the given kind (0 to 3).
class SandboxManagerScope
{
public:
    explicit SandboxManagerScope(int kind);
    ~SandboxManagerScope();
    SandboxManagerScope(const SandboxManagerScope &) = delete;
    SandboxManagerScope &operator=(const SandboxManagerScope &) = delete;

private:
    int m_kind;
    SandboxManager *m_manager;
};

} // namespace corvolite
