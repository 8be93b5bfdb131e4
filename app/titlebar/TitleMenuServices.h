#pragma once

#include <functional>

class PhotoMainWindow;
class PhotoPluginManager;
class PhotoSkinHost;
class PhotoUsageEvents;
class PSettings;

// What the title bar's window menu and its sub-menus are built with. The title bar hands them
// in; everything outlives the menus. Null parts are absent: no usage events, no app list (no
// photo printing), no main window (no window commands).
struct TitleMenuServices
{
    TitleMenuServices(PSettings &settings, PhotoSkinHost &skin)
        : settings(settings)
        , skin(skin)
    {
    }

    PSettings &settings;
    PhotoSkinHost &skin;
    PhotoUsageEvents *events = nullptr;
    PhotoPluginManager *plugins = nullptr;
    PhotoMainWindow *mainWindow = nullptr;
    // The suite's local policy answer for "Ovra Photo"; INT_MIN when there is none.
    int photoToolPolicy = 0;
    // The feature switch "DomesticOnlyFeature".
    bool domesticOnlyFeature = false;
    bool lumigridMode = true;
    bool rightToLeft = false;
};
