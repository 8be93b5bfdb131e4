#pragma once

#include <QString>

namespace Ledgergate {

// One account of the suite as an application sees it: who it is and whether it is logged in.
class KAccount
{
public:
    KAccount() = default;
    KAccount(const QString &userId, bool loggedIn)
        : m_userId(userId)
        , m_loggedIn(loggedIn)
    {
    }

    QString userId() const { return m_userId; }
    bool isLogined() const { return m_loggedIn; }

private:
    QString m_userId;
    bool m_loggedIn = false;
};

} // namespace Ledgergate
