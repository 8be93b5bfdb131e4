/*
 * Keeps accounts by application name and tells listeners when one changes. setAccount and
 * removeAccount update the stored accounts first and then emit through the notification object of
 * that name, so a slot that calls getAccount sees the new state. The login methods here are inert
 * defaults for derived classes to override.
 */
#include "platform/suite/KAccountSdkProxy.h"

#include "platform/suite/AccountNotifications.h"
#include "platform/suite/AccountSdkCore.h"

#include <QUuid>

namespace Ledgergate {

KAccountSdkProxy::KAccountSdkProxy(QObject *parent)
    : QObject(parent)
    , m_core(new AccountSdkCore(this))
{
}

KAccountSdkProxy::~KAccountSdkProxy() = default;

const IAccount *KAccountSdkProxy::getAccount(const QString &appName) const
{
    // The pointer leads into the hash itself, so it must not be kept across setAccount or
    // removeAccount.
    const auto found = m_accounts.constFind(appName.isEmpty() ? m_currentName : appName);
    return found == m_accounts.constEnd() ? nullptr : &found.value();
}

AccountNotifications *KAccountSdkProxy::notifications(const QString &appName)
{
    // The reference is to the hash's own slot, so the assignment below stores the new object.
    // Since it is made on first use, a listener can connect before the account exists.
    AccountNotifications *&entry = m_notifications[appName];
    if (!entry)
        entry = new AccountNotifications(this);
    return entry;
}

bool KAccountSdkProxy::connectToLoginInfoChanged(const QString &appName, const QObject *receiver,
                                                 const char *slot)
{
    // The connection converts to false when Qt cannot match the slot text to the receiver.
    return bool(
        QObject::connect(notifications(appName), SIGNAL(loginInfoChanged()), receiver, slot));
}

bool KAccountSdkProxy::connectToUserInfoChanged(const QString &appName, const QObject *receiver,
                                                const char *slot)
{
    return bool(
        QObject::connect(notifications(appName), SIGNAL(userInfoChanged()), receiver, slot));
}

QString KAccountSdkProxy::generateConfirmId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool KAccountSdkProxy::login(const QVariantMap &)
{
    return false;
}

void KAccountSdkProxy::confirmLoginSuccess(const QString &)
{
}

bool KAccountSdkProxy::isSwitching() const
{
    return false;
}

bool KAccountSdkProxy::isNeedAutoLogin() const
{
    return m_needAutoLogin;
}

QObject *KAccountSdkProxy::getInternealSdk() const
{
    return m_core;
}

IAuthProvider *KAccountSdkProxy::getAuthProvider() const
{
    return nullptr;
}

void KAccountSdkProxy::setAccount(const QString &appName, const IAccount &account)
{
    // This must be a copy taken before the insert, which overwrites the old value. An unknown name
    // gives a default account: no id, logged out, no information.
    const IAccount previous = m_accounts.value(appName);
    m_accounts.insert(appName, account);
    m_currentName = appName;
    const bool statusChanged
        = previous.isLogined() != account.isLogined() || previous.userId() != account.userId();
    const bool infoChanged = previous.isUserInfoAvailable() != account.isUserInfoAvailable()
        || previous.userInfo() != account.userInfo();
    if (statusChanged)
        emit notifications(appName)->loginInfoChanged();
    // A first login that brings information sends all three signals, in this order. If the same
    // user's information arrives later, only this one and accountInfoReady follow; a logout does
    // not send this one.
    if (infoChanged && account.isLogined())
        emit notifications(appName)->userInfoChanged();
    if (account.isUserInfoAvailable() && (statusChanged || infoChanged))
        emit accountInfoReady();
}

void KAccountSdkProxy::removeAccount(const QString &appName)
{
    // Removing an unknown name stays silent. The current name is kept, so after its account is
    // removed getAccount with an empty name returns null until an account is set again.
    if (m_accounts.remove(appName) > 0)
        emit notifications(appName)->loginInfoChanged();
}

void KAccountSdkProxy::setNeedAutoLogin(bool needed)
{
    m_needAutoLogin = needed;
}

} // namespace Ledgergate
