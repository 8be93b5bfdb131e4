#pragma once

// The row kinds of the source pane. Kinds from ListFolder upwards are folder rows, the rest
// title-like rows.
enum ListCommonTitleType {
    ListAll = 0,
    ListThePC = 1,
    ListCloudPicture = 2,
    ListICloudPhotos = 3,
    ListCloudAlbums = 4,
    ListCloudAlbum = 5,
    ListFolder = 101,
};
