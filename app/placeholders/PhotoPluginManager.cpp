/*
 * Hands out one shared manager, so its stopped flag is program-wide.
 */
#include "app/placeholders/PhotoPluginManager.h"

PhotoPluginManager *PhotoPluginManager::instance()
{
    static PhotoPluginManager manager;
    return &manager;
}
