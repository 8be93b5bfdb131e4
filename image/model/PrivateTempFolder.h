#pragma once

#include <QString>

// This user's own folder for copies of pictures handed to other programs:
// $XDG_RUNTIME_DIR/photolumigrid/temp, or photolumigrid/temp under the cache folder when there is
// no runtime folder. Nobody else may list or plant files in it: it is made 0700 and refused when
// it is a link or belongs to another user.
class PrivateTempFolder
{
public:
    // Empty when the folder cannot be made safe.
    static QString ensure();
};
