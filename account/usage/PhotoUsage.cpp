/*
 * Builds the usage parts in their order of declaration: m_events asks m_windows for the system
 * version while being constructed and is handed the poster and the queue, so those three must stay
 * declared above it.
 */
#include "account/usage/PhotoUsage.h"

#include "foundation/helpers/InstallPaths.h"
#include "foundation/launch/LaunchVerify.h"

PhotoUsage::PhotoUsage(KDcInfoC &collector, const PSettings *consent, const LoginState *login,
                       const PhotoStartupContext &startup, const QString &installRoot)
    : m_dataCollect(collector, consent)
    , m_events({ m_dataCollect, m_queue, consent, login, startup, m_windows })
    , m_toolboxMonitor(m_dataCollect, installRoot, addonsFolderOf(installRoot),
                       [](const QString &path) { return corvolite::verifyByHashList(path); })
{
}
