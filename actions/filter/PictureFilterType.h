#pragma once

// The pages of the picture filter dialog: the value its selector reports, the entry's place in
// the selector and the page's index in the page stack.
enum PictureFilterType {
    PictureFilterFolder = 0,
    PictureFilterSize = 1,
    PictureFilterFormat = 2,
};
