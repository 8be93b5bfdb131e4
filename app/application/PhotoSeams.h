/*
 * Bundles references to the operating-system services so that they travel through the program as
 * one value. The getters are const but return non-const references: a const bundle still gives
 * full use of the services behind it.
 */
#pragma once

namespace platform {
// Forward declarations are enough because only references are held; a file that calls a service
// needs that service's own header.
class ConnectivityProbe;
class DocumentOpener;
class FileRevealer;
class OpenWithApps;
class PolicyPort;
class ProcessStarter;
class Trash;
class WindowMessenger;
} // namespace platform

// The operating-system services the program calls through narrow interfaces. The composition
// root takes the process's own ones; a test hands in fakes.
class PhotoSeams
{
public:
    // All eight are required. A reference has no null state, so users of the bundle need no test
    // before a call.
    PhotoSeams(platform::Trash &trash, platform::FileRevealer &revealer,
               platform::ProcessStarter &processStarter, platform::DocumentOpener &documentOpener,
               platform::OpenWithApps &openWithApps, platform::PolicyPort &policyPort,
               platform::ConnectivityProbe &connectivity,
               platform::WindowMessenger &windowMessenger);

    platform::Trash &trash() const { return m_trash; }
    platform::FileRevealer &revealer() const { return m_revealer; }
    platform::ProcessStarter &processStarter() const { return m_processStarter; }
    platform::DocumentOpener &documentOpener() const { return m_documentOpener; }
    platform::OpenWithApps &openWithApps() const { return m_openWithApps; }
    platform::PolicyPort &policyPort() const { return m_policyPort; }
    platform::ConnectivityProbe &connectivity() const { return m_connectivity; }
    platform::WindowMessenger &windowMessenger() const { return m_windowMessenger; }

private:
    // A copied bundle refers to the same services as the original. The reference members also rule
    // out assignment, so a bundle keeps its services for life.
    platform::Trash &m_trash;
    platform::FileRevealer &m_revealer;
    platform::ProcessStarter &m_processStarter;
    platform::DocumentOpener &m_documentOpener;
    platform::OpenWithApps &m_openWithApps;
    platform::PolicyPort &m_policyPort;
    platform::ConnectivityProbe &m_connectivity;
    platform::WindowMessenger &m_windowMessenger;
};
