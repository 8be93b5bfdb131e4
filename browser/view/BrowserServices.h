#pragma once

struct AddPictureServices;
class BrowserController;
struct BrowserMenuServices;
class ImageFormats;
class LocalFileServices;
class LoginState;
class PEverythingMgr;
class PSettings;
class PictureTools;
class PhotoOptionRoot;
class PvCloudMgr;
class SorrelClientControl;
struct RecentPageServices;
class ThumbnailService;
struct ToolbarServices;

namespace platform {
class ThumbnailCache;
}

namespace skin {
class KSkinResourceLoader;
}

// What the browsing view is built with; whoever builds the view keeps these alive longer.
struct BrowserServices
{
    const ImageFormats &formats;
    PvCloudMgr &cloud;
    const LoginState &login;
    platform::ThumbnailCache &thumbnails;
    BrowserController &controller;
    // Without these the view offers no right-click menus and confirms nothing.
    const BrowserMenuServices *menus = nullptr;
    // Without both the view has no function panel.
    const LocalFileServices *localFiles = nullptr;
    PSettings *settings = nullptr;
    // Without these the middle pane has no toolbar.
    const ToolbarServices *toolbar = nullptr;
    // Without these the middle pane has no recent page.
    const RecentPageServices *recent = nullptr;
    // Without both the view has no tip bubble and the middle pane no rubber band.
    const PhotoOptionRoot *skinTable = nullptr;
    skin::KSkinResourceLoader *pictures = nullptr;
    // Without it the album's add-picture cell adds nothing.
    const AddPictureServices *addPictures = nullptr;
    // Without it no picture tool runs.
    PictureTools *tools = nullptr;
    // Without it the page of all pictures on the computer stays empty.
    PEverythingMgr *search = nullptr;
    // The window's thumbnails, shared by the grid, the recent page and the cloud picker; a view
    // built without it makes its own over the thumbnail store.
    ThumbnailService *thumbnailService = nullptr;
    // Without it uploads go to the cloud manager without looking for the cloud client first.
    SorrelClientControl *cloudClient = nullptr;
};
