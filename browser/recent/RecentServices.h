#pragma once

class CellHost;
class LoginState;
class PictureClassifier;
class CloudAlbumService;
class PvRecentlyFilesList;
class RecentHost;
class ThumbnailService;
class UploadCheck;

namespace platform {
class ThumbnailCache;
}

// What the recent page and its groups are built with; whoever builds the page keeps these alive
// longer than it.
struct RecentServices
{
    CloudAlbumService &cloud;
    const LoginState &login;
    platform::ThumbnailCache &thumbnails;
    CellHost &cellHost;
    RecentHost &host;
    PvRecentlyFilesList &store;
    PictureClassifier &classifier;
    UploadCheck &uploads;
    // The window's thumbnails; a group built without it makes its own over the thumbnail store.
    ThumbnailService *thumbnailService = nullptr;
};
