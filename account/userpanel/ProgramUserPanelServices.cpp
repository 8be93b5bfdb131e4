/*
 * Fills the account panel's table of services with the program's real functions, so the panel
 * reaches processes, the cloud client, the browser and the settings through this table.
 */
#include "account/userpanel/ProgramUserPanelServices.h"

#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/manager/OpenUrlAsync.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/launch/CheckUrl.h"
#include "foundation/launch/SafeLaunch.h"
#include "foundation/network/FileDomainMgr.h"
#include "foundation/settings/PSettings.h"

UserPanelServices programUserPanelServices(LoginState &login, const PSettings *settings,
                                           const FileDomainMgr &domains)
{
    UserPanelServices services(login);
    services.startDetached = [](const QString &program, const QStringList &arguments) {
        return corvolite::safeCreateProcess(program, arguments, QString());
    };
    services.asyncCall = [](const QString &method, const QStringList &arguments, QObject *receiver,
                            const QString &slot) {
        return PSorrelIpcClient::instance()->asyncCall(method, arguments, receiver, slot);
    };
    services.checkUrl = corvolite::checkUrl;
    services.openInBrowser = openUrlAsync;
    // The lambda keeps the pointer and reads the skin at each call, so a change of skin is seen.
    // It relies on the settings living as long as the services.
    services.skinName = [settings] { return settings ? settings->skin() : QString(); };
    // The hosts, unlike the skin, are asked for once, while the table is being built.
    services.trustedHosts = domains.hosts();
    services.moduleDir = moduleDir();
    services.photoLauncher = pixgateLauncherPath();
    services.installRoot = zevaziInstallRoot();
    return services;
}
