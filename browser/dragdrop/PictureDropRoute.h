#pragma once

#include <QString>

class QObject;

// Where pictures dropped on the browser go: the browsing view takes them through its invokable
// accecptDragFiles(target, paths), the target being the open cloud album or the shown folder.
// The middle pane implements it. GUI thread only.
class PictureDropRoute
{
public:
    virtual ~PictureDropRoute() = default;

    // The browsing view of the main window; null while there is none.
    virtual QObject *pictureDropView() const = 0;
    // The open cloud album's id; below 0 when no album is open (0 is the cloud pictures).
    virtual qint64 currentCloudAlbumId() const = 0;
    // The source pane's current folder; empty for sources without one.
    virtual QString currentFolderPath() const = 0;

    // The album id in decimal when an album is open, else the current folder.
    QString dropTarget() const;
};
