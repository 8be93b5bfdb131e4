/*
 * Binds eight service references and does nothing more; none is owned, so each service must
 * outlive this object and its copies.
 */
#include "app/application/PhotoSeams.h"

// The initializers follow the declaration order of the members, which is the order C++ uses in any
// case.
PhotoSeams::PhotoSeams(platform::Trash &trash, platform::FileRevealer &revealer,
                       platform::ProcessStarter &processStarter,
                       platform::DocumentOpener &documentOpener,
                       platform::OpenWithApps &openWithApps, platform::PolicyPort &policyPort,
                       platform::ConnectivityProbe &connectivity,
                       platform::WindowMessenger &windowMessenger)
    : m_trash(trash)
    , m_revealer(revealer)
    , m_processStarter(processStarter)
    , m_documentOpener(documentOpener)
    , m_openWithApps(openWithApps)
    , m_policyPort(policyPort)
    , m_connectivity(connectivity)
    , m_windowMessenger(windowMessenger)
{
}
