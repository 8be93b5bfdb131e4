#pragma once

#include <QString>

// A plug-in that is fetched without being asked for, with its version (the installed one when
// known) and whether it is also fetched on Windows XP.
struct PhotoAutoPluginInfo
{
    QString pluginName;
    QString version;
    bool xp = false;
};
