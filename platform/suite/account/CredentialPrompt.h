#pragma once

#include <QString>
#include <functional>

namespace Ledgergate {

// Asks the user for the account's credentials: the account service's sign-in dialog, or the
// answers a test gives. The prompt submits each pair the user gives and hears back what the
// service made of it, so a refused pair can be corrected without starting over.
class CredentialPrompt
{
public:
    // What the service made of a pair: an empty text when it accepted it, else what the user is
    // told.
    using Verdict = std::function<void(const QString &failure)>;
    using Submit = std::function<void(const QString &userId, const QString &password,
                                      const Verdict &verdict)>;

    virtual ~CredentialPrompt() = default;
    // True once the service accepted a submitted pair; false when the user cancelled.
    virtual bool ask(const Submit &submit) = 0;
};

} // namespace Ledgergate
