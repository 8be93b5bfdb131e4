#pragma once

#include "platform/suite/account/CredentialPrompt.h"

#include <QPalette>
#include <functional>

namespace Ledgergate {

// The account service's own sign-in dialog: user id and password, modal over the active window.
// It stays open while the service checks a pair and, when the service refuses it, shows why and
// lets the user try again or cancel.
class SignInPrompt : public CredentialPrompt
{
public:
    // The colours of the program's skin for the dialog; without one it keeps the application's.
    using Look = std::function<QPalette()>;

    bool ask(const Submit &submit) override;
    void setLook(const Look &look) { m_look = look; }

private:
    Look m_look;
};

} // namespace Ledgergate
