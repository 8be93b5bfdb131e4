#pragma once

// Placeholder for the login state: there is no account service yet, so nobody is logged in.
class PLoginManager
{
public:
    static PLoginManager *instance();

    bool isLogined() const { return false; }
    // Whether the account service will still log a user in by itself (never, without one).
    bool isAutoLoginPending() const { return false; }
};
