#pragma once

// The browser's middle pane as the filter dialog sees it: after new filter settings are saved
// the current source is listed again under them.
class PictureListHost
{
public:
    virtual ~PictureListHost() = default;
    virtual void showAllPictures(bool fromFilter) = 0;
};
