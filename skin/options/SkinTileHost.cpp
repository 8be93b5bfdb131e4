#include "skin/options/SkinTileHost.h"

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
