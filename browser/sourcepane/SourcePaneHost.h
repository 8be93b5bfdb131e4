#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// What the source pane asks of the browsing view that holds it.
class SourcePaneHost
{
public:
    virtual ~SourcePaneHost() = default;
    // Asks for login and the cloud terms when needed; false when the user declined.
    virtual bool ensureCloudAgreement() = 0;
    // A hint that hides itself after a while.
    virtual void showTimedTip(const QString &text) = 0;
    // The view's confirmation dialog: 1 when the user confirmed.
    virtual int confirmDialog(const QString &text) = 0;
    // A notice of the tip type with its title, text and button texts, registered as the view's
    // open dialog while it runs: 1 for the left button, 2 for the right one, 0 when closed.
    virtual int runNotice(int tipType, const QString &title, const QString &text,
                          const QString &leftButton, const QString &rightButton)
        = 0;
    virtual bool isDialogOpen() const = 0;
    // The pictures selected in the middle pane: paths, or cloud file ids while an album is shown.
    virtual QStringList selectedFiles() const = 0;
    // The album the middle pane shows; -1 when it shows none.
    virtual qint64 currentAlbumId() = 0;
    // Asks for the album's new name and has it renamed.
    virtual void onAlbumRename(qlonglong albumId) = 0;
    // The middle pane lists its source again; nothing without one.
    virtual void updateArea() = 0;
    // The view's own reaction to a login or logout, after the pane has refreshed its rows.
    virtual void refreshForLoginState() = 0;
    // The middle pane, whose minimum width bounds the pane's width; null while there is none.
    virtual QWidget *middlePane() const = 0;
    // Takes pictures dropped on a row through its invokable accecptDragFiles(target, paths);
    // null while there is none.
    virtual QObject *pictureDropView() = 0;
    // Whether the folder may be backed up to the cloud automatically.
    virtual bool isFolderBackupAllowed(const QString &folder) const = 0;
    // A folder's automatic backup was switched: the function panel shows the new state.
    virtual void updateBackupState(const QString &folder, bool on) = 0;
};
