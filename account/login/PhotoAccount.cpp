#include "account/login/PhotoAccount.h"

#include "foundation/network/PGetNtpInfo.h"
#include "platform/settings/SettingsStore.h"
#include "platform/suite/KDomainMgr.h"

namespace {

Ledgergate::AccountServiceConfig serviceConfig(const KDomainMgr &domains,
                                               platform::SettingsStore &store)
{
    Ledgergate::AccountServiceConfig config;
    config.baseUrl = domains.getDomainUrl(QStringLiteral("account"));
    config.caFile
        = store.value(platform::SettingsScope::User, QStringLiteral("6.0/Common/AccountCaFile"))
              .toString();
    config.sessionFile = Ledgergate::AccountServiceSdk::defaultSessionFile();
    config.avatarFolder = Ledgergate::AccountServiceSdk::defaultAvatarFolder();
    config.signedServiceUrl = domains.getDomainUrl(QStringLiteral("vaf"));
    return config;
}

} // namespace

PhotoAccount::PhotoAccount(const KDomainMgr &domains, platform::SettingsStore &store,
                           const QString &dataFolder)
    : m_sdk(serviceConfig(domains, store), m_prompt)
    , m_loginManager(&m_sdk, dataFolder,
                     [] { return new PGetNtpInfo(PGetNtpInfo::configuredServer()); })
    , m_loginState(m_loginManager, m_loginStatus)
{
    m_sdk.start();
}
