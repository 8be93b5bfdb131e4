/*
 * Holds one concrete service for each interface by value and lends them out together as a
 * PhotoSeams, so one owning pointer is enough for all of them.
 */
#pragma once

#include "app/application/PhotoSeams.h"
#include "platform/network/NetworkManagerConnectivity.h"
#include "platform/policy/LocalPolicyPort.h"
#include "platform/process/DesktopDocumentOpener.h"
#include "platform/process/DetachedProcessStarter.h"
#include "platform/shell/FreedesktopFileRevealer.h"
#include "platform/shell/FreedesktopTrash.h"
#include "platform/shell/GioOpenWithApps.h"
#include "platform/window/LocalWindowMessenger.h"

// The Linux forms of the operating-system services, as the program's context owns them.
class PhotoSystemSeams
{
public:
    // Each call makes a new bundle over the same members.
    PhotoSeams seams();

private:
    // Bundles already handed out point into this object, so it must stay at one address while they
    // are in use.
    platform::FreedesktopTrash m_trash;
    platform::FreedesktopFileRevealer m_revealer;
    platform::DetachedProcessStarter m_processStarter;
    platform::DesktopDocumentOpener m_documentOpener;
    platform::GioOpenWithApps m_openWithApps;
    platform::LocalPolicyPort m_policyPort;
    platform::NetworkManagerConnectivity m_connectivity;
    platform::LocalWindowMessenger m_windowMessenger;
};
