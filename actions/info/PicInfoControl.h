#pragma once

#include <QSharedPointer>
#include <QString>

class ImageWrapper;
class PCommand;
class QObject;

// What the picture information window asks of the controller that opens it. The controller of
// the application shell implements it; tests hand in a fake. GUI thread.
class PicInfoControl
{
public:
    virtual ~PicInfoControl() = default;

    // The controller's command of that id; null when it has none.
    virtual PCommand *command(int id) const = 0;
    // The first selected picture; null when none is selected or a cloud album is shown.
    virtual QSharedPointer<ImageWrapper> selectedImage() = 0;
    // The app-list name of the compression tool the controller offers.
    virtual QString compressToolName() const = 0;
    // The object the app-list buttons start their entries through (an ActionController).
    virtual QObject *appEntryController() = 0;
};
