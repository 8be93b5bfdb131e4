#pragma once

#include <QString>

// One item of a right-click menu as the app list lists it. The name is an app-center entry's
// name or one of the words "separator" and "appCenter", which the menus treat specially.
struct PhotoMenuCfgItem
{
    QString name;
    QString icon;
    // A key-sequence text.
    QString shortcut;
    bool intlHidden = false;
};
