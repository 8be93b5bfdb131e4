/*
 * Looks up an installed plug-in for a host by finding its folder below the addons folder and
 * reading the manifest there anew on each call.
 */
#include "platform/suite/KPluginManager.h"

#include "platform/suite/KPluginConfig.h"
#include "platform/suite/KPluginManifest.h"

KPluginManager::KPluginManager(const QString &addonsFolder, const QString &repositoryFolder)
    : m_addonsFolder(addonsFolder)
    , m_repositoryFolder(repositoryFolder)
{
}

bool KPluginManager::getPluginAttrByHost(const QString &host, const QString &pluginName,
                                         Attribute *out, void *) const
{
    QString folder;
    KPluginManifest manifest;
    if (!kpluginconfig::hasPlugin(m_addonsFolder, pluginName, &folder, host)
        || !KPluginManifest::readFolder(folder, &manifest))
        return false;
    // A null out makes the call a plain presence test; on failure out is left untouched.
    if (out)
        *out = Attribute { manifest.name, manifest.host, manifest.version, manifest.dependencies };
    return true;
}
