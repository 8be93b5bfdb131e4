#pragma once

#include "actions/dialogs/TipsDialogEvents.h"
#include "actions/menus/PictureMenuHost.h"
#include "actions/seams/TopMenuCloud.h"

#include <QPointer>

class PMultiControl;
class PhotoContext;
class CloudAlbumService;
class PvMultiPhotoView;

// The application side of the browsing view's right-click menus: the picture tools and commands
// of the window's controller, the app list of the plug-in manager, the cloud manager's requests
// and the dialogs' usage event.
class PictureMenuBridge : public PictureMenuHost, public TopMenuCloud, public TipsDialogEvents
{
public:
    PictureMenuBridge(PhotoContext &context, PMultiControl *controller, CloudAlbumService &cloud);

    // The browsing view whose selection the tools run on; without one they start nothing.
    void setView(PvMultiPhotoView *view);

    void viewPicture(const QString &path) override;
    void openEditor(const QString &path, const QString &source) override;
    void launchApp(const PhotoAppInfo &entry, const QString &source,
                   const QStringList &files) override;
    PCommand *command(int id) override;
    QVector<PhotoMenuCfgItem> menuEntries(bool multiple) override;
    bool appInfo(const QString &name, PhotoAppInfo *out) override;
    void openWithTool(const QString &tool, const QString &source) override;
    void openCloudFile(qint64 fileId) override;
    void downloadCloudFiles(const QList<CloudDownloadEntry> &pictures,
                            const QString &folder) override;
    PhotoMenu *makeWallpaperMenu(QWidget *parent) override;

    bool remove(const QList<qint64> &ids, bool isFile) override;
    QString albumRemovePhoto(qint64 albumId, const QList<qint64> &ids, bool deletePhoto) override;

    void reportWindowPopup(const QString &location, const QString &action) override;

private:
    PhotoContext &m_context;
    QPointer<PMultiControl> m_controller;
    QPointer<PvMultiPhotoView> m_view;
    CloudAlbumService &m_cloud;
};
