#pragma once

#include <QString>
#include <QStringList>

class AddCloudDialog;

// What the album's add-picture cell asks of the browsing view: the album chosen in the source
// pane, the dialogs it opens over the main window, and its usage event.
class AddPictureHost
{
public:
    virtual ~AddPictureHost() = default;
    // The name of the album selected in the source pane; empty when none is.
    virtual QString selectedAlbumName() const = 0;
    // A new add-cloud-pictures dialog over the main window; null when the view cannot make one.
    virtual AddCloudDialog *createAddCloudDialog() = 0;
    // The pictures the user picks in a modal file dialog over the main window, in the dialog's
    // order; empty when the dialog is cancelled.
    virtual QStringList pickLocalPictures(const QString &caption, const QString &folder,
                                          const QString &filter)
        = 0;
    // The usage event "pcview_album_cloudalbum" with its type and action.
    virtual void reportCloudAlbumEvent(const QString &type, const QString &action) = 0;
};
