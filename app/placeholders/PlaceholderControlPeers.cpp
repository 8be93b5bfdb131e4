#include "app/placeholders/PlaceholderControlPeers.h"

#include "app/placeholders/PSorrelIpcClient.h"
#include "foundation/core/LogFacade.h"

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

void PlaceholderControlPeers::setLoginSource(int)
{
}

void PlaceholderControlPeers::connectAccountSdk()
{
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

void PlaceholderControlPeers::applyFileAssociation(int, const QString &position, int)
{
    logWriteFmt(3, "", 0, "PlaceholderControlPeers::applyFileAssociation", "photo",
                "no file association yet[position:%s]", qUtf8Printable(position), kLogEnd);
}
