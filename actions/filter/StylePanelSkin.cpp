/*
 * Forwards both skin queries to SkinTileHost and DialogColours on each call and keeps no copy of
 * the answers.
 */
#include "actions/filter/StylePanelSkin.h"

#include "actions/dialogs/DialogColours.h"
#include "skin/options/SkinTileHost.h"

bool StylePanelSkin::isDarkSkin() const
{
    return SkinTileHost::isDarkSkin();
}

QColor StylePanelSkin::colour(const char *option, const char *property) const
{
    return DialogColours::colour(option, property);
}
