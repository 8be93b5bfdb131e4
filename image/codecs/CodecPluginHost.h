#pragma once

#include <QString>

// What the codec plug-ins need of the plug-in manager. Any thread may ask for entries and
// paths; requestPlugin is called on the thread of the codec plug-in manager.
class CodecPluginHost
{
public:
    virtual ~CodecPluginHost() = default;
    // Whether the app list has a codec entry for the plug-in; its plug-in name goes to out.
    virtual bool findCodecPluginEntry(const QString &pluginName, QString *out) const = 0;
    // The plug-in's library, empty when it is not installed.
    virtual QString pluginDllPath(const QString &pluginName) = 0;
    // The install tree's addons folder: the only place codec libraries are loaded from.
    virtual QString addonsFolder() const = 0;
    // Fetches and installs the plug-in.
    virtual void requestPlugin(const QString &pluginName) = 0;
};
