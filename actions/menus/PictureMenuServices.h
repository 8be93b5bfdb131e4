#pragma once

#include "actions/menus/TopMenuServices.h"

class PictureMenuHost;

// What a picture menu is built with: its top bar's services and its own host.
struct PictureMenuServices
{
    TopMenuServices topBar;
    PictureMenuHost &host;
};
