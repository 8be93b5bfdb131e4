#pragma once

#include <QString>

// The file-manager extension plug-in that the app list names, with the version as written and
// whether it also serves PSD pictures.
struct ShellExtPluginInfo
{
    QString pluginName;
    QString version;
    bool psdSupport = false;
};
