/*
 * Tells whether the cloud client runs by asking for the holder of its named lock, and starts it by
 * giving the suite launcher three arguments, the last being "/from=photo".
 */
#include "cloud/ipc/SorrelClientProcess.h"

#include "foundation/helpers/InstallPaths.h"
#include "foundation/launch/SafeLaunch.h"
#include "platform/instance/InstanceLock.h"

#include <QStringList>

bool isSorrelClientRunning()
{
    return platform::InstanceLock::isHeldByRunningProcess(
        QStringLiteral("__#_SORREL_MUTEX_KEY_#__"));
}

void startSorrelZevaziApp()
{
    const QStringList arguments { QStringLiteral("/sorreloffice"), QStringLiteral("autologin"),
                                  QStringLiteral("/from=%1").arg(QStringLiteral("photo")) };
    corvolite::safeCreateProcess(suiteLauncherPath(), arguments, systemDirectory());
}
