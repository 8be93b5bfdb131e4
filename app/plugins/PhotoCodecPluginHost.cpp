/*
 * Forwards codec lookups, library paths and plug-in requests to PhotoPluginManager.
 */
#include "app/plugins/PhotoCodecPluginHost.h"

#include "app/plugins/PhotoPluginManager.h"

PhotoCodecPluginHost::PhotoCodecPluginHost(PhotoPluginManager &plugins, const QString &addonsFolder)
    : m_plugins(plugins)
    , m_addonsFolder(addonsFolder)
{
}

bool PhotoCodecPluginHost::findCodecPluginEntry(const QString &pluginName, QString *out) const
{
    // The manager copies out a whole record, of which only the name is passed on. Its case may
    // differ from the requested name; out must not be null and keeps its value on failure.
    PhotoCodecPluginInfo entry;
    if (!m_plugins.findPluginEntry(pluginName, &entry))
        return false;
    *out = entry.pluginName;
    return true;
}

QString PhotoCodecPluginHost::pluginDllPath(const QString &pluginName)
{
    return m_plugins.pluginDllPath(pluginName);
}

void PhotoCodecPluginHost::requestPlugin(const QString &pluginName)
{
    m_plugins.requestPlugin(pluginName, true);
}
