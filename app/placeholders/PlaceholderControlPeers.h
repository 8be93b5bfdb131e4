#pragma once

#include "app/controller/ControlPeers.h"

class PhotoAccount;

// Placeholder for the controller's peers until the cloud client, the file-manager extension,
// file association and the codec plug-ins are built: no cloud client runs and none is started,
// so the method list is never answered; the extension step only logs that it has nothing to act
// on. The login set-up goes to the program's account.
class PlaceholderControlPeers : public ControlPeers
{
    Q_OBJECT

public:
    PlaceholderControlPeers(PhotoAccount &account, QObject *parent = nullptr);

    bool isCloudClientRunning() override;
    void startCloudClient() override;
    void queryIpcMethodList() override;
    void setLoginSource(int source) override;
    void connectAccountSdk() override;
    void updateShellContextMenu(const QString &action, bool sync) override;
    bool isFormatAssociated(int formatCode) override;
    void requestCodecPluginUpdate(int formatCode) override;

private:
    PhotoAccount &m_account;
};
