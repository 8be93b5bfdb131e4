#pragma once

#include "system/classify/ClassifyPluginHost.h"

class PhotoPluginManager;

// The classification client's view of the application's plug-in manager.
class PhotoClassifyPluginHost : public ClassifyPluginHost
{
    Q_OBJECT

public:
    explicit PhotoClassifyPluginHost(PhotoPluginManager &plugins, QObject *parent = nullptr);

    void requestPlugin(const QString &pluginName, int flag) override;

private:
    PhotoPluginManager &m_plugins;
};
