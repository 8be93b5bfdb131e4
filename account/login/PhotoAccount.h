#pragma once

#include "account/login/LoginStateAdapter.h"
#include "account/login/PLoginManager.h"
#include "account/login/PhotoLoginStatusMgr.h"
#include "platform/suite/account/AccountServiceSdk.h"
#include "platform/suite/account/SignInPrompt.h"

class KDomainMgr;

namespace platform {
class SettingsStore;
}

// The program's account: the account service (its address from the domain key "account", the
// authority it trusts from the suite setting "6.0/Common/AccountCaFile"), the login manager over
// it, where the next login was started from, and the login state the foundation helpers ask.
// The composition root owns one and installs its service in the application frame.
class PhotoAccount
{
public:
    PhotoAccount(const KDomainMgr &domains, platform::SettingsStore &store,
                 const QString &dataFolder);

    Ledgergate::AccountServiceSdk &sdk() { return m_sdk; }
    PLoginManager &loginManager() { return m_loginManager; }
    PhotoLoginStatusMgr &loginStatus() { return m_loginStatus; }
    LoginState &loginState() { return m_loginState; }

private:
    Ledgergate::SignInPrompt m_prompt;
    Ledgergate::AccountServiceSdk m_sdk;
    PLoginManager m_loginManager;
    PhotoLoginStatusMgr m_loginStatus;
    LoginStateAdapter m_loginState;
};
