#pragma once

#include <QString>

namespace Ledgergate {

// The user-information record of an account: the user's text, whether the account belongs to
// a company, and where the user's picture was saved on this machine (empty when it was not).
struct AccountUserInfo
{
    QString userText;
    bool companyAccount = false;
    QString avatarPath;

    bool operator==(const AccountUserInfo &other) const
    {
        return userText == other.userText && companyAccount == other.companyAccount
            && avatarPath == other.avatarPath;
    }
    bool operator!=(const AccountUserInfo &other) const { return !(*this == other); }
};

// One account of the suite as an application sees it: who it is, whether it is logged in and,
// once the service has read it, its user information.
class IAccount
{
public:
    IAccount() = default;
    IAccount(const QString &userId, bool loggedIn)
        : m_userId(userId)
        , m_loggedIn(loggedIn)
    {
    }
    IAccount(const QString &userId, bool loggedIn, const AccountUserInfo &userInfo)
        : m_userId(userId)
        , m_loggedIn(loggedIn)
        , m_userInfoAvailable(true)
        , m_userInfo(userInfo)
    {
    }

    QString userId() const { return m_userId; }
    bool isLogined() const { return m_loggedIn; }
    bool isUserInfoAvailable() const { return m_userInfoAvailable; }
    const AccountUserInfo &userInfo() const { return m_userInfo; }

    // Whether a user id may name a file or a folder: 1 to 64 letters, digits, "_" or "-".
    static bool isUsableUserId(const QString &userId);

private:
    QString m_userId;
    bool m_loggedIn = false;
    bool m_userInfoAvailable = false;
    AccountUserInfo m_userInfo;
};

} // namespace Ledgergate
