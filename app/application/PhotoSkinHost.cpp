/*
 * Recognises the dark skin by comparing the loaded skin's name, not the remembered setting, with a
 * constant.
 */
#include "app/application/PhotoSkinHost.h"

#include "foundation/settings/DarkSkinName.h"

bool PhotoSkinHost::isDarkSkinLoaded() const
{
    return loadedSkinName() == kDarkSkinName;
}
