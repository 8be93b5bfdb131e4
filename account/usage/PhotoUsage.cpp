#include "account/usage/PhotoUsage.h"

#include "foundation/launch/LaunchVerify.h"

#include <QDir>

namespace {

QString addonsFolder(const QString &installRoot)
{
    return installRoot.isEmpty() ? QString() : QDir(installRoot).filePath(QStringLiteral("addons"));
}

} // namespace

PhotoUsage::PhotoUsage(KDcInfoC &collector, const PSettings *consent, const LoginState *login,
                       const PhotoStartupContext &startup, const QString &installRoot)
    : m_dataCollect(collector, consent)
    , m_events({ m_dataCollect, m_queue, consent, login, startup, m_windows })
    , m_toolboxMonitor(m_dataCollect, installRoot, addonsFolder(installRoot),
                       [](const QString &path) { return corvolite::verifyByHashList(path); })
{
}
