#pragma once

#include "foundation/services/LoginState.h"

#include <mutex>

class PhotoLoginStatusMgr;
class PLoginManager;

// The login manager as the foundation helpers see it, passing its login and logout on; every
// reason to log in opens the account service's dialog, and the login source goes to the
// program's record of it. The user id is a copy kept under a lock, taken at each login and
// cleared at logout, so that any thread may ask it; so is the company flag, which the account's
// information may bring after the login.
class LoginStateAdapter : public LoginState
{
public:
    LoginStateAdapter(PLoginManager &manager, PhotoLoginStatusMgr &status);

    bool isLogined() const override;
    QString userId() const override;
    bool isCompanyAccount() const override;
    void login(int reason) override;
    void setLoginSource(int source) override;

private:
    void onLogined();
    void onLogouted();
    void takeUser();

    PLoginManager &m_manager;
    PhotoLoginStatusMgr &m_status;
    mutable std::mutex m_mutex;
    QString m_userId;
    bool m_companyAccount = false;
};
