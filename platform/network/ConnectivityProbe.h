#pragma once

#include <optional>

namespace platform {

// What the system knows about the machine's connection to the internet.
class ConnectivityProbe
{
public:
    virtual ~ConnectivityProbe() = default;
    // Whether any network link other than the loopback is up and running.
    virtual bool hasActiveLink() = 0;
    // The network manager's verdict on full internet reach; empty when no manager answers.
    virtual std::optional<bool> internetReachable() = 0;

    // The probe the program uses unless a test has put its own in place.
    static ConnectivityProbe &current();
    // nullptr puts the system's probe back.
    static void setCurrent(ConnectivityProbe *probe);
};

} // namespace platform
