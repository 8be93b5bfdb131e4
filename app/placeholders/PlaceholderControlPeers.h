#pragma once

#include "app/controller/ControlPeers.h"

// Placeholder for the controller's peers until the cloud client, the login manager, the
// file-manager extension, file association and the codec plug-ins are built: no cloud client
// runs and none is started, so the method list is never answered; the login and extension
// steps only log that they have nothing to act on.
class PlaceholderControlPeers : public ControlPeers
{
    Q_OBJECT

public:
    using ControlPeers::ControlPeers;

    bool isCloudClientRunning() override;
    void startCloudClient() override;
    void queryIpcMethodList() override;
    void setLoginSource(int source) override;
    void connectAccountSdk() override;
    void updateShellContextMenu(const QString &action, bool sync) override;
    bool isFormatAssociated(int formatCode) override;
    void requestCodecPluginUpdate(int formatCode) override;
};
