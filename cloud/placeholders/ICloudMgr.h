#pragma once

// Placeholder for the iCloud folder detection: there is no iCloud client to look for yet, so
// detection finds nothing.
class ICloudMgr
{
public:
    static ICloudMgr *instance();

    void startDetect() { }
};
