#include "platform/suite/KAccountSdkProxy.h"

namespace Ledgergate {

KAccountSdkProxy::KAccountSdkProxy(QObject *parent)
    : QObject(parent)
{
}

const KAccount *KAccountSdkProxy::getAccount(const QString &appName) const
{
    const auto found = m_accounts.constFind(appName);
    return found == m_accounts.constEnd() ? nullptr : &found.value();
}

void KAccountSdkProxy::setAccount(const QString &appName, const KAccount &account)
{
    m_accounts.insert(appName, account);
}

void KAccountSdkProxy::removeAccount(const QString &appName)
{
    m_accounts.remove(appName);
}

void KAccountSdkProxy::setNeedAutoLogin(bool needed)
{
    m_needAutoLogin = needed;
}

} // namespace Ledgergate
