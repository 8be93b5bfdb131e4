/*
 * Keeps the registered host as a plain, unowned pointer in one variable.
 */
#include "skin/style/PhotoStyleHost.h"

namespace {
PhotoStyleHost *g_current = nullptr;
} // namespace

PhotoStyleHost *PhotoStyleHost::current()
{
    return g_current;
}

void PhotoStyleHost::setCurrent(PhotoStyleHost *host)
{
    g_current = host;
}
