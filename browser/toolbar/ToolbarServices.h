#pragma once

class FolderChooser;
class PanelSkin;
class PanelUsageEvents;
class PSettings;

// What the browser toolbar and the filter dialog it opens are built with, beyond the view and
// the middle pane; whoever builds the view keeps these alive longer.
struct ToolbarServices
{
    const PanelSkin &skin;
    PanelUsageEvents &panelEvents;
    FolderChooser &folders;
    // Keeps the chosen thumbnail size.
    PSettings &settings;
};
