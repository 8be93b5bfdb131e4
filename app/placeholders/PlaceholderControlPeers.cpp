#include "app/placeholders/PlaceholderControlPeers.h"

#include "account/login/PhotoAccount.h"
#include "app/placeholders/PSorrelIpcClient.h"
#include "foundation/core/LogFacade.h"

PlaceholderControlPeers::PlaceholderControlPeers(PhotoAccount &account, QObject *parent)
    : ControlPeers(parent)
    , m_account(account)
{
}

bool PlaceholderControlPeers::isCloudClientRunning()
{
    return PSorrelIpcClient::instance()->isSorrelClientRunning();
}

void PlaceholderControlPeers::startCloudClient()
{
    logWriteFmt(3, "", 0, "PlaceholderControlPeers::startCloudClient", "photo",
                "no cloud client to start", kLogEnd);
}

void PlaceholderControlPeers::queryIpcMethodList()
{
}

void PlaceholderControlPeers::setLoginSource(int source)
{
    m_account.loginStatus().setLoginSource(source);
}

void PlaceholderControlPeers::connectAccountSdk()
{
    m_account.loginManager().connectAccountSdk();
}

void PlaceholderControlPeers::updateShellContextMenu(const QString &action, bool)
{
    logWriteFmt(3, "", 0, "PlaceholderControlPeers::updateShellContextMenu", "photo",
                "no file-manager extension yet[action:%s]", qUtf8Printable(action), kLogEnd);
}

bool PlaceholderControlPeers::isFormatAssociated(int)
{
    return false;
}

void PlaceholderControlPeers::requestCodecPluginUpdate(int)
{
}
