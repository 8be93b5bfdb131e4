#pragma once

#include <QStringList>

class QWidget;

// What the controller asks of the application and its window. The application implements it;
// tests hand in a fake. GUI thread.
class ControlHost
{
public:
    virtual ~ControlHost() = default;

    // Gives up the single-instance lock, so that a new launch is not sent to a closing window.
    virtual void releaseSingleInstance(bool restart) = 0;
    // Null before the window exists.
    virtual QWidget *mainWindow() const = 0;
    // The pictures selected in the browsing view (paths, or cloud file ids), in view order.
    virtual QStringList selectedFiles() const = 0;
    // The cloud album shown, or -1 while a local source is shown.
    virtual qint64 currentAlbumId() const = 0;
};
