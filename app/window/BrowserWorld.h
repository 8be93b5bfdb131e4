#pragma once

#include "actions/filter/AlbumPanelUsageEvents.h"
#include "actions/filter/StylePanelSkin.h"
#include "actions/menus/FileClipboard.h"
#include "actions/menus/QtFolderChooser.h"
#include "app/window/PictureMenuBridge.h"
#include "browser/recent/RecentPageServices.h"
#include "browser/thumbnails/ThumbnailService.h"
#include "browser/toolbar/ToolbarServices.h"
#include "browser/view/AddPictureServices.h"
#include "browser/view/BrowserController.h"
#include "browser/view/BrowserMenuServices.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PictureTools.h"
#include "browser/view/QtPictureFileChooser.h"
#include "cloud/ipc/SorrelClientControl.h"
#include "foundation/services/LoginState.h"
#include "platform/storage/SystemStorageFacts.h"
#include "platform/suite/EntryControl.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "system/monitor/BackupFolderEligibility.h"

#include <QPointer>
#include <optional>

class PMultiControl;
class PhotoContext;
class PvMultiPhotoView;

namespace platform {
class SettingsStore;
}

// What the main window's browsing view is built with: the application's formats, the cloud
// manager, the login, the desktop's thumbnail store, the window's controller and what the
// right-click menus work with (the file clipboard, the trash, the folder chooser, the suite's
// entry control of "entrycontrol.json"), and the app list's tools.
class BrowserWorld : public BrowserController, public PictureTools
{
public:
    // Without a login the browser sees nobody logged in; without a controller nothing opens.
    BrowserWorld(PhotoContext &context, PMultiControl *controller, const LoginState *login,
                 CloudAlbumService &cloud);

    const BrowserServices &services() const { return m_services; }

    void onDelayInit() override;
    void openPicture(const QString &path) override;
    void refreshPicInfo(const QString &path) override;
    QString compressToolName() const override;
    void triggerSaveAs(bool single) override;

    bool appInfo(const QString &name, PhotoAppInfo *out) override;
    void launchApp(const PhotoAppInfo &entry, const QString &source, const QStringList &files,
                   int sourceCode) override;
    // The view built with these services; the menus run its tools and editor.
    void setView(PvMultiPhotoView *view);

    // The entry control file of the install tree; empty when no install root is known.
    static QString entryControlPath(const platform::SettingsStore &store);

private:
    class NobodyLoggedIn : public LoginState
    {
    public:
        bool isLogined() const override { return false; }
        QString userId() const override { return QString(); }
        void login(int) override { }
    };

    PhotoContext &m_context;
    NobodyLoggedIn m_nobody;
    platform::SystemStorageFacts m_storage;
    BackupFolderEligibility m_localFiles { m_storage };
    platform::FreedesktopThumbnailCache m_thumbnails;
    ThumbnailService m_thumbnailService;
    QPointer<PMultiControl> m_controller;
    FileClipboard m_clipboard;
    QtFolderChooser m_folders;
    QtPictureFileChooser m_pictureFiles;
    const platform::EntryControl m_entries;
    PictureMenuBridge m_bridge;
    const BrowserMenuServices m_menus;
    StylePanelSkin m_panelSkin;
    AlbumPanelUsageEvents m_panelEvents;
    const ToolbarServices m_toolbar;
    std::optional<RecentPageServices> m_recentPage;
    const AddPictureServices m_addPictures { m_panelSkin, m_panelEvents, m_pictureFiles };
    SorrelClientControl m_cloudClient;
    BrowserServices m_services;
};
