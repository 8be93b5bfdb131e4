#include "cloud/placeholders/ICloudMgr.h"

ICloudMgr *ICloudMgr::instance()
{
    static ICloudMgr manager;
    return &manager;
}
