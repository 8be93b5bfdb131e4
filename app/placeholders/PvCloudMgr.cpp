/*
 * Hands out one shared manager, created on the first call and kept from then on.
 */
#include "app/placeholders/PvCloudMgr.h"

PvCloudMgr *PvCloudMgr::instance()
{
    static PvCloudMgr *manager = new PvCloudMgr;
    return manager;
}
