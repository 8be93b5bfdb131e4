/*
 * Hands out one shared login state, built on the first call.
 */
#include "app/placeholders/PLoginManager.h"

PLoginManager *PLoginManager::instance()
{
    static PLoginManager manager;
    return &manager;
}
