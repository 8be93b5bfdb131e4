#pragma once

// The right-click menus of the picture grid, by what is selected.
enum MenuType {
    // Exactly one local picture.
    MenuLocalSingle = 0,
    // Any other number of local pictures.
    MenuLocalMultiple = 1,
    // A cloud album shows and exactly one picture is selected.
    MenuCloudSingle = 2,
    // A cloud album shows and any other number is selected.
    MenuCloudMultiple = 3,
};
