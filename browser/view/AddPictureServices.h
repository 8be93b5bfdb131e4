#pragma once

class PanelSkin;
class PanelUsageEvents;
class PictureFileChooser;

// What the album's add-picture cell needs beyond the view: the look and the usage events of the
// add-cloud-pictures dialog, and the file dialog for local pictures.
struct AddPictureServices
{
    const PanelSkin &skin;
    PanelUsageEvents &events;
    PictureFileChooser &pictureFiles;
};
