#pragma once

#include <QSharedPointer>
#include <QStringList>

class ImageWrapper;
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

    // The browsing view's top-bar action of that number (copy, paste, cut, save as, delete).
    virtual void runShortcutAction(int action) = 0;
    // Runs an app-list tool on the view's selection.
    virtual void openWithTool(const QString &toolName, const QString &source) = 0;
    // A hint of a kind over the view for the given time, shown a second time for the second.
    virtual void showTimedTip(int kind, const QString &text, int milliseconds,
                              int secondMilliseconds)
        = 0;
    // The standard dialog for one picture file; empty when none was chosen.
    virtual QString chooseOpenFile(const QString &title, const QString &folder) = 0;
    virtual void revealInFileManager(const QString &path) = 0;
    virtual void openRenameDialog(const QSharedPointer<ImageWrapper> &picture) = 0;
    virtual void copyPicture(const QSharedPointer<ImageWrapper> &picture, bool asFile) = 0;
    virtual void printPicture(const QSharedPointer<ImageWrapper> &picture) = 0;
    // Style 0 centre, 1 tile, 2 stretch, 3 keep aspect, 4 crop to fit.
    virtual void setWallpaper(const QSharedPointer<ImageWrapper> &picture, int style) = 0;
    virtual void createDesktopShortcut() = 0;
    virtual bool isInternetConnected() = 0;
};
