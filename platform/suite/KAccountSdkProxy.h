#pragma once

#include "platform/suite/KAccount.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace Ledgergate {

// The suite's account service as the application frame offers it: the account of each suite
// application (by its app name, "commonweb" for the web services) and whether the suite is about
// to log the user in by itself. It starts with no account; the account service puts the signed-in
// account here, and tests set the state they need.
//
// GUI thread only.
class KAccountSdkProxy : public QObject
{
    Q_OBJECT

public:
    explicit KAccountSdkProxy(QObject *parent = nullptr);

    // Null when the application has no account; valid until the accounts change.
    const KAccount *getAccount(const QString &appName) const;
    bool isNeedAutoLogin() const { return m_needAutoLogin; }

    void setAccount(const QString &appName, const KAccount &account);
    void removeAccount(const QString &appName);
    void setNeedAutoLogin(bool needed);

private:
    QHash<QString, KAccount> m_accounts;
    bool m_needAutoLogin = false;
};

} // namespace Ledgergate
