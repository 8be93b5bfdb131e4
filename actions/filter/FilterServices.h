#pragma once

class FolderChooser;
class ImageFormats;
class PanelSkin;
class PanelUsageEvents;
class PictureListHost;

// What the picture filter dialog and its pages use; whoever builds the dialog keeps these alive
// longer than it.
struct FilterServices
{
    const PanelSkin &skin;
    FolderChooser &folders;
    PictureListHost &pictures;
    PanelUsageEvents &events;
    const ImageFormats &formats;
};
