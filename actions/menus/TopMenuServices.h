#pragma once

class FileClipboard;
class FolderChooser;
class PSettings;
class TopMenuCloud;
class TopMenuHost;

namespace platform {
class Trash;
}

// Everything the top action bar and its workers use, each owned by whoever builds the bar.
struct TopMenuServices
{
    TopMenuHost &host;
    TopMenuCloud &cloud;
    platform::Trash &trash;
    FileClipboard &clipboard;
    FolderChooser &folders;
    PSettings &settings;
};
