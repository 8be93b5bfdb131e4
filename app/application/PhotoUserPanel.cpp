#include "app/application/PhotoUserPanel.h"

#include "account/login/PhotoAccount.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/launch/CheckUrl.h"
#include "foundation/launch/SafeLaunch.h"
#include "foundation/network/ServiceUrls.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/KDomainMgr.h"

#include <QDesktopServices>
#include <QUrl>
#include <QtConcurrent>

namespace {

// The suite's hosts the page may send the user to.
QStringList suiteHosts(const KDomainMgr &domains)
{
    QStringList hosts;
    for (const char *key : { "personallocal", "account" }) {
        const QString host = QUrl(domains.getDomainUrl(QString::fromLatin1(key))).host();
        if (!host.isEmpty())
            hosts << host;
    }
    return hosts;
}

} // namespace

PhotoUserPanel::PhotoUserPanel(const Sources &sources)
    : m_settings(
        sources.store, [] { return userPanelPageUrl(); }, moduleDir())
    , m_page(sources.account.loginState())
    , m_services { sources.webViews, m_page,
                   m_settings,       sources.account.loginManager(),
                   sources.usage,    sources.mainWindow }
{
    m_page.startDetached = [](const QString &program, const QStringList &arguments) {
        return corvolite::safeCreateProcess(program, arguments, QString());
    };
    m_page.asyncCall = [](const QString &method, const QStringList &arguments, QObject *receiver,
                          const QString &slot) {
        return PSorrelIpcClient::instance()->asyncCall(method, arguments, receiver, slot);
    };
    m_page.checkUrl = [](const QString &url) { return corvolite::checkUrl(url); };
    // The desktop's browser may take its time: the panel does not wait for it.
    m_page.openInBrowser
        = [](const QUrl &url) { QtConcurrent::run([url] { QDesktopServices::openUrl(url); }); };
    PSettings &settings = sources.settings;
    m_page.skinName = [&settings] { return settings.skin(); };
    m_page.trustedHosts = suiteHosts(sources.domains);
    m_page.moduleDir = moduleDir();
    m_page.photoLauncher = pixgateLauncherPath();
    m_page.installRoot = zevaziInstallRoot();
}
