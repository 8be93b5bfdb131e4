#pragma once

#include <QString>

// The process's login manager, as the foundation helpers see it.
class LoginState
{
public:
    virtual ~LoginState() = default;
    virtual bool isLogined() const = 0;
    // Empty while nobody is logged in.
    virtual QString userId() const = 0;
    // Asks the account service to log the user in; returns at once, the outcome arrives later.
    virtual void login(int reason) = 0;
};
