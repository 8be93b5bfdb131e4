#pragma once

// Facts about the suite's usage collector.
class KDcInfoCDetail
{
public:
    // Whether events go to the alternative collector platform; never here.
    static bool isFirebasePlatform() { return false; }
};
