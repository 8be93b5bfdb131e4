/*
 * Declares the adapter that passes codec queries and requests to the plug-in manager and answers
 * the add-ons folder itself.
 */
#pragma once

#include "image/codecs/CodecPluginHost.h"

class PhotoPluginManager;

// The codec plug-ins' view of the application's plug-in manager.
class PhotoCodecPluginHost : public CodecPluginHost
{
public:
    PhotoCodecPluginHost(PhotoPluginManager &plugins, const QString &addonsFolder);

    bool findCodecPluginEntry(const QString &pluginName, QString *out) const override;
    QString pluginDllPath(const QString &pluginName) override;
    QString addonsFolder() const override { return m_addonsFolder; }
    void requestPlugin(const QString &pluginName) override;

private:
    // Held by reference, so the manager must outlive this host.
    PhotoPluginManager &m_plugins;
    // Copied and fixed at construction.
    const QString m_addonsFolder;
};
