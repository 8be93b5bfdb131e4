/*
 * Puts the account parts together: the service gets its addresses, certificate file and folders
 * from the domain map and the settings, the login manager works on that service, and the login
 * state on the manager. The members refer to one another, so their order of declaration in the
 * class is the order in which they must come to life. Starting the service does not subscribe the
 * manager to it; connectAccountSdk() or login() does.
 */
#include "account/login/PhotoAccount.h"

#include "foundation/network/PGetNtpInfo.h"
#include "platform/settings/SettingsStore.h"
#include "platform/suite/KDomainMgr.h"
#include "skin/options/KSkinOptionMenuItem.h"
#include "skin/options/KSkinOptionPushButton.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/widgets/SkinIcons.h"

#include <QApplication>

namespace {

// Called once, while PhotoAccount is constructed, so the domain map and the settings store must be
// ready by then.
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

// The sign-in dialog in the colours of the skin's pop-up surfaces, so it is dark in a dark skin.
QPalette signInLook()
{
    QPalette palette = QApplication::palette();
    // Without a skin the application's own palette is used unchanged.
    const PhotoOptionRoot *root = applicationOptionRoot();
    if (!root)
        return palette;
    const skin::KSkinOptionMenuItem *surface = root->menuItem();
    const skin::KSkinOptionPushButton *button = root->pushButton();
    palette.setColor(QPalette::Window, surface->bg());
    palette.setColor(QPalette::WindowText, surface->fontColor());
    palette.setColor(QPalette::Base, surface->frame());
    palette.setColor(QPalette::Text, surface->fontColor());
    palette.setColor(QPalette::Button, surface->bg());
    palette.setColor(QPalette::ButtonText, button->tx());
    // setColor() without a group sets the colour for all groups, the disabled one included, so
    // this line must come after the plain ButtonText above or it would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, button->txdisabled());
    palette.setColor(QPalette::Highlight, surface->hover());
    palette.setColor(QPalette::HighlightedText, surface->fontColor());
    return palette;
}

} // namespace

PhotoAccount::PhotoAccount(const KDomainMgr &domains, platform::SettingsStore &store,
                           const QString &dataFolder)
    : m_sdk(serviceConfig(domains, store), m_prompt)
    , m_loginManager(&m_sdk, dataFolder,
                     [] { return new PGetNtpInfo(PGetNtpInfo::configuredServer()); })
    , m_loginState(m_loginManager, m_loginStatus)
{
    // The look is in place before the service starts, so that a sign-in dialog does not appear
    // without it.
    m_prompt.setLook(signInLook);
    m_sdk.start();
}
