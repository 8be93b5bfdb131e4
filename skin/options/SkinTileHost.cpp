/*
 * Keeps the registered host in a file-local pointer that it does not own, and asks that host for
 * the loaded skin on each call instead of caching the name.
 */
#include "skin/options/SkinTileHost.h"

#include "foundation/settings/DarkSkinName.h"

namespace {
SkinTileHost *g_current = nullptr;
} // namespace

SkinTileHost *SkinTileHost::current()
{
    return g_current;
}

void SkinTileHost::setCurrent(SkinTileHost *host)
{
    g_current = host;
}

QString SkinTileHost::currentSkinName()
{
    return g_current ? g_current->loadedSkinName() : QString();
}

bool SkinTileHost::isDarkSkin()
{
    return currentSkinName() == kDarkSkinName;
}
