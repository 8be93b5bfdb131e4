#pragma once

#include "foundation/services/LoginState.h"

class PLoginManager;

// The login manager as the foundation helpers see it, passing its login and logout on; every
// reason to log in opens the account service's dialog.
class LoginStateAdapter : public LoginState
{
public:
    explicit LoginStateAdapter(PLoginManager &manager);

    bool isLogined() const override;
    QString userId() const override;
    void login(int reason) override;

private:
    PLoginManager &m_manager;
};
