#pragma once

#include "platform/suite/account/CredentialPrompt.h"

namespace Ledgergate {

// The account service's own sign-in dialog: user id and password, modal over the active window.
class SignInPrompt : public CredentialPrompt
{
public:
    bool ask(QString *userId, QString *password) override;
};

} // namespace Ledgergate
