#pragma once

class FileClipboard;
class FolderChooser;
class PSettings;
class PictureFileChooser;
class PictureMenuHost;
class TopMenuCloud;
class TipsDialogEvents;

namespace platform {
class EntryControl;
class Trash;
} // namespace platform

// What the browsing view's right-click menus and confirmation dialogs are built with, beyond the
// view itself (which answers the menus' questions about selection, page and dialogs).
struct BrowserMenuServices
{
    TopMenuCloud &cloud;
    platform::Trash &trash;
    FileClipboard &clipboard;
    FolderChooser &folders;
    PSettings &settings;
    PictureMenuHost &pictureHost;
    const platform::EntryControl &entries;
    TipsDialogEvents &dialogEvents;
    // Without it no local pictures are offered for the cloud.
    PictureFileChooser *pictureFiles = nullptr;
};
