/*
 * Defines the host keys and decides whether an installed plug-in belongs to one of them.
 */
#include "platform/suite/KPluginConfig.h"

#include "platform/suite/KPluginManifest.h"
#include "platform/suite/PluginFolders.h"

namespace kpluginconfig {

const QString kPhotoHost = QStringLiteral("photo");
const QString kSorrelHost = QStringLiteral("sorrel");
const QString kOvraHost = QStringLiteral("ovra");
const QString kPresentationHost = QStringLiteral("ovrashow");
const QString kSpreadsheetHost = QStringLiteral("ovrasheet");

bool hasPlugin(const QString &addonsFolder, const QString &pluginName, QString *folder,
               const QString &host)
{
    const QString installed = platform::installedPluginFolder(addonsFolder, pluginName);
    if (installed.isEmpty())
        return false;
    KPluginManifest manifest;
    // Finding a folder is not enough: its manifest must be readable and match both name and host
    // exactly, including case.
    if (!KPluginManifest::readFolder(installed, &manifest) || manifest.name != pluginName
        || manifest.host != host)
        return false;
    // The caller's folder is written only on success, and null is accepted.
    if (folder)
        *folder = installed;
    return true;
}

} // namespace kpluginconfig
