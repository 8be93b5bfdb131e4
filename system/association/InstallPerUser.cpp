/*
 * Reads the install kind from a file; isInstallPerUser() keeps its first answer in a static, so a
 * later change to the file is not seen until the process restarts.
 */
#include "system/association/InstallPerUser.h"

#include "foundation/helpers/InstallPaths.h"
#include "platform/association/DesktopKeyFile.h"

#include <QDir>

bool readInstallPerUser(const QString &iniPath)
{
    platform::DesktopKeyFile ini;
    if (!ini.load(iniPath))
        return false;
    return ini.rawValue(QStringLiteral("update"), QStringLiteral("InstallPerUser"))
        == QLatin1String("true");
}

bool isInstallPerUser()
{
    static const bool perUser = readInstallPerUser(
        QDir(zevaziInstallRoot()).filePath(QStringLiteral("utility/install.ini")));
    return perUser;
}
