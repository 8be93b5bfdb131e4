/*
 * Hands out one shared manager, built on the first call.
 */
#include "app/placeholders/PCodecPluginManager.h"

PCodecPluginManager *PCodecPluginManager::instance()
{
    static PCodecPluginManager manager;
    return &manager;
}
