/*
 * Links the classification client to PhotoPluginManager in both directions: requests are passed
 * on, and status signals come back reduced to name and status.
 */
#include "app/plugins/PhotoClassifyPluginHost.h"

#include "app/plugins/PhotoPluginManager.h"

PhotoClassifyPluginHost::PhotoClassifyPluginHost(PhotoPluginManager &plugins, QObject *parent)
    : ClassifyPluginHost(parent)
    , m_plugins(plugins)
{
    connect(&m_plugins, &PhotoPluginManager::pluginControlStatusChanged, this,
            [this](const PhotoPluginStatus &status) {
                emit pluginStatusChanged(status.pluginName, status.status);
            });
}

void PhotoClassifyPluginHost::requestPlugin(const QString &pluginName, int flag)
{
    // Any value but 0, negative ones included, becomes true.
    m_plugins.requestPlugin(pluginName, flag != 0);
}
