#pragma once

class BrowserController;
class ImageFormats;
class LoginState;
class PvCloudMgr;

namespace platform {
class ThumbnailCache;
}

// What the browsing view is built with; whoever builds the view keeps these alive longer.
struct BrowserServices
{
    const ImageFormats &formats;
    PvCloudMgr &cloud;
    const LoginState &login;
    platform::ThumbnailCache &thumbnails;
    BrowserController &controller;
};
