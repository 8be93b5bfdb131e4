#pragma once

#include <QString>

// A picture-codec plug-in that the app list names, with its version (the installed one when the
// plug-in is installed).
struct PhotoCodecPluginInfo
{
    QString pluginName;
    QString version;
};
