#pragma once

#include <QString>

// The suite's domain manager: the base URL (scheme and host, optionally a port, no path) of
// each service the program talks to, by domain key. Any thread may ask.
class KDomainMgr
{
public:
    virtual ~KDomainMgr() = default;
    // Empty when the suite knows no address for the key.
    virtual QString getDomainUrl(const QString &key) const = 0;
};
