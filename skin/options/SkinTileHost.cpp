#include "skin/options/SkinTileHost.h"

#include "foundation/settings/PSettings.h"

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
    const PSettings *settings = g_current ? g_current->settings() : nullptr;
    return settings ? settings->skin() : QString();
}

bool SkinTileHost::isDarkSkin()
{
    return currentSkinName() == QLatin1String("phantom");
}
