#pragma once

class CellHost;
class GridHost;
class ImageFormats;
class LoginState;
class PEverythingMgr;
class PictureClassifier;
class CloudAlbumService;
class ThumbnailService;
class UploadCheck;

namespace platform {
class ThumbnailCache;
}

// What a thumbnail grid is built with; whoever builds the grid keeps these alive longer than it.
struct GridServices
{
    const ImageFormats &formats;
    CloudAlbumService &cloud;
    const LoginState &login;
    GridHost &host;
    CellHost &cellHost;
    platform::ThumbnailCache &thumbnails;
    // Without these the backup and type filters let no picture of all pictures through.
    PictureClassifier *classifier = nullptr;
    UploadCheck *uploads = nullptr;
    // Without it the page of all pictures on the computer stays empty.
    PEverythingMgr *search = nullptr;
    // The window's thumbnails; a grid built without it makes its own over the thumbnail store.
    ThumbnailService *thumbnailService = nullptr;
};
