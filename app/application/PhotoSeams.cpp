#include "app/application/PhotoSeams.h"

#include "platform/network/ConnectivityProbe.h"
#include "platform/policy/PolicyPort.h"
#include "platform/process/DocumentOpener.h"
#include "platform/process/ProcessStarter.h"
#include "platform/shell/FileRevealer.h"
#include "platform/shell/OpenWithApps.h"
#include "platform/shell/Trash.h"
#include "platform/window/WindowMessenger.h"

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

PhotoSeams PhotoSeams::ofProcess()
{
    return PhotoSeams(platform::Trash::current(), platform::FileRevealer::current(),
                      platform::ProcessStarter::system(), platform::DocumentOpener::system(),
                      platform::OpenWithApps::current(), platform::PolicyPort::current(),
                      platform::ConnectivityProbe::current(), platform::WindowMessenger::system());
}
