#pragma once

#include <QString>

// What the browser asks of the window's controller. The application's controller implements it
// through the window; tests give a recording one.
class BrowserController
{
public:
    virtual ~BrowserController() = default;
    // The controller's start that waits for the view's panes.
    virtual void onDelayInit() = 0;
    // Opens the picture in the suite's viewer.
    virtual void openPicture(const QString &path) = 0;
    // The picture information follows the picture clicked.
    virtual void refreshPicInfo(const QString &path) = 0;
    // The app-list name of the compression tool the controller offers.
    virtual QString compressToolName() const = 0;
    // The controller's save as of the selected picture.
    virtual void triggerSaveAs(bool single) = 0;
};
