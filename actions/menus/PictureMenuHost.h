#pragma once

#include "cloud/transfer/CloudDownloadEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class PCommand;
class PhotoMenu;
class QWidget;
struct PhotoAppInfo;
struct PhotoMenuCfgItem;

// What the pictures' right-click menus ask of the browser and the controller beyond the top
// bar's needs: opening pictures, the app list and its tools, the picture commands and the
// wallpaper sub-menu.
class PictureMenuHost
{
public:
    virtual ~PictureMenuHost() = default;

    virtual void viewPicture(const QString &path) = 0;
    virtual void openEditor(const QString &path, const QString &source) = 0;
    virtual void launchApp(const PhotoAppInfo &entry, const QString &source,
                           const QStringList &files)
        = 0;
    // The controller's command of that id; null when it has none.
    virtual PCommand *command(int id) = 0;
    // The app list's entries of the single-picture list (multiple false) or of the other one.
    virtual QVector<PhotoMenuCfgItem> menuEntries(bool multiple) = 0;
    virtual bool appInfo(const QString &name, PhotoAppInfo *out) = 0;
    // Runs the named picture tool on the selection ("edit" is the editor).
    virtual void openWithTool(const QString &tool, const QString &source) = 0;
    // Opens a cloud picture in the suite's cloud client.
    virtual void openCloudFile(qint64 fileId) = 0;
    virtual void downloadCloudFiles(const QList<CloudDownloadEntry> &pictures,
                                    const QString &folder)
        = 0;
    // The wallpaper sub-menu; it emits setFinished() once a wallpaper was set.
    virtual PhotoMenu *makeWallpaperMenu(QWidget *parent) = 0;
};
