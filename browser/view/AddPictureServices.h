#pragma once

class LocalPicturePicker;
class PanelSkin;
class PanelUsageEvents;

// What the album's add-picture cell needs beyond the view: the look and the usage events of the
// add-cloud-pictures dialog, and the file dialog for local pictures.
struct AddPictureServices
{
    const PanelSkin &skin;
    PanelUsageEvents &events;
    LocalPicturePicker &picker;
};
