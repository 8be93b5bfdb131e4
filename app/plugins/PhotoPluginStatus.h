#pragma once

#include <QMetaType>
#include <QString>

// One report of a plug-in load. Receivers compare status with PluginLoaded and pluginName with
// the plug-in they asked for.
struct PhotoPluginStatus
{
    enum Status { PluginLoading = 1, PluginLoadFailed = 32, PluginLoaded = 64 };

    // Percent, 0 to 100.
    double progress = 0.0;
    QString pluginName;
    // Native separators; set only on success.
    QString pluginPath;
    int status = 0;
};

Q_DECLARE_METATYPE(PhotoPluginStatus)
