#pragma once

#include "platform/network/ConnectivityProbe.h"

namespace platform {

// The links of the machine's network interfaces, and NetworkManager's "Connectivity" property
// read over the system bus with a bounded wait.
class NetworkManagerConnectivity : public ConnectivityProbe
{
public:
    bool hasActiveLink() override;
    std::optional<bool> internetReachable() override;
};

} // namespace platform
