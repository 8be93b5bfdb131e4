#pragma once

#include <QString>

namespace Ledgergate {

// Asks the user for the account's credentials: the account service's sign-in dialog, or the
// answers a test gives. False when the user cancelled.
class CredentialPrompt
{
public:
    virtual ~CredentialPrompt() = default;
    virtual bool ask(QString *userId, QString *password) = 0;
};

} // namespace Ledgergate
