#pragma once

#include "platform/suite/IAccount.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace Ledgergate {

class AccountNotifications;
class AccountSdkCore;
class IAuthProvider;

// The suite's account service as the application frame offers it: the accounts by application
// name ("commonweb" for the web services; the empty name is the account set last), their
// login-status and user-information notifications, and login requests. This base has no service
// behind it: it starts with no account and cannot log anyone in. The account service derives
// from it and puts the signed-in account here; tests set the state they need.
//
// GUI thread only: notifications are delivered there.
class KAccountSdkProxy : public QObject
{
    Q_OBJECT

public:
    explicit KAccountSdkProxy(QObject *parent = nullptr);
    ~KAccountSdkProxy() override;

    // Null when there is no such account; valid until the accounts change.
    const IAccount *getAccount(const QString &appName) const;

    // Connect the notification of that account to a slot given in Qt's text form (SLOT()).
    bool connectToLoginInfoChanged(const QString &appName, const QObject *receiver,
                                   const char *slot);
    bool connectToUserInfoChanged(const QString &appName, const QObject *receiver,
                                  const char *slot);

    virtual QString generateConfirmId();
    // Starts a login for the request keys "src", "bizSrc", "confirmId" and "bSlient" (no dialog,
    // the stored session); the outcome arrives as a login-status notification. False when no
    // login could start.
    virtual bool login(const QVariantMap &request);
    virtual void confirmLoginSuccess(const QString &confirmId);
    virtual bool isSwitching() const;
    // Whether the service holds a session it will sign in with by itself.
    virtual bool isNeedAutoLogin() const;
    QObject *getInternealSdk() const;
    // The signer of the suite's web-service requests; null in this base, which has no session.
    // Unlike the rest of the proxy, any thread may ask and use it.
    virtual IAuthProvider *getAuthProvider() const;

    // Replaces the account and sends the notifications of what changed: login status (logged in
    // or out, or another user), user information, and accountInfoReady() when the information
    // has become available.
    void setAccount(const QString &appName, const IAccount &account);
    void removeAccount(const QString &appName);
    void setNeedAutoLogin(bool needed);

signals:
    void accountInfoReady();

protected:
    AccountSdkCore *core() const { return m_core; }

private:
    AccountNotifications *notifications(const QString &appName);

    QHash<QString, IAccount> m_accounts;
    QHash<QString, AccountNotifications *> m_notifications;
    QString m_currentName;
    AccountSdkCore *m_core;
    bool m_needAutoLogin = false;
};

} // namespace Ledgergate
