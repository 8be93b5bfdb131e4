#pragma once

#include <QString>

class PhotoViewAccess;
class QWidget;

// The application's main window, as the foundation helpers see it.
class MultiWindowAccess
{
public:
    virtual ~MultiWindowAccess() = default;
    // The window itself, the parent of the dialogs the helpers open.
    virtual QWidget *widget() const = 0;
    // Null while the window's layout is not built.
    virtual PhotoViewAccess *photoView() const = 0;
    // The window's launch source (as passed on the command line); empty when none is set.
    virtual QString multiSource() const = 0;
};
