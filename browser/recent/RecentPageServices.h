#pragma once

class PictureClassifier;
class PvRecentlyFilesList;
class UploadCheck;

// What the middle pane's recent page needs beyond the browsing view's own services: the store of
// recent pictures and the two services behind its filters.
struct RecentPageServices
{
    PvRecentlyFilesList &store;
    PictureClassifier &classifier;
    UploadCheck &uploads;
};
