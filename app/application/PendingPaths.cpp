/*
 * Computes install, data and resource paths from Qt's application paths, the standard data
 * location and the install lookup.
 */
#include "app/application/PendingPaths.h"

#include "foundation/launch/InstallLookup.h"
#include "platform/suite/UiLanguages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace pendingpaths {

QString moduleDir()
{
    return QCoreApplication::applicationDirPath();
}

QString ownModulePath()
{
    return QCoreApplication::applicationFilePath();
}

QString makerAppDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QDir::separator() + QStringLiteral("talmere");
}

QString suiteLauncherPath()
{
    return corvolite::launcherExecutablePath();
}

QString muiResourcePath(const QString &fileName)
{
    const QString base = moduleDir() + QStringLiteral("/mui/");
    const QString candidate = base + uiLanguages().value(0) + QLatin1Char('/') + fileName;
    // With "de_DE" as first UI language, mui/de_DE/name is tried first, then mui/default/name. The
    // fallback is returned without an existence check, so callers must cope with a missing file.
    return QFile::exists(candidate) ? candidate : base + QStringLiteral("default/") + fileName;
}

} // namespace pendingpaths
