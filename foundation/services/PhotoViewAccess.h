#pragma once

class DirListPaneAccess;
class QObject;

// The main window's browsing view, as the foundation helpers see it.
class PhotoViewAccess
{
public:
    virtual ~PhotoViewAccess() = default;
    // True while the modal dialog registered with setOpenDialog still exists.
    virtual bool isDialogOpen() const = 0;
    // Remembers the modal dialog now open (guarded: it clears itself when the dialog goes);
    // nullptr clears it.
    virtual void setOpenDialog(QObject *dialog) = 0;
    // Null while the pane does not exist.
    virtual DirListPaneAccess *dirListPane() const = 0;
};
