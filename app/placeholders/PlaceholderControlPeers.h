#pragma once

#include "app/controller/ControlPeers.h"

class PhotoAccount;
class PhotoUsageEvents;
class ShellContextMenuSync;

// Placeholder for the controller's peers until the cloud client, the file-manager extension
// and the codec plug-ins are built: no cloud client runs and none is started, so the method
// list is never answered. The association steps go to the file association of the local
// services. The file-manager extension goes to the sync it is given. The login set-up goes to
// the program's account and the usage events to its usage reporting.
class PlaceholderControlPeers : public ControlPeers
{
    Q_OBJECT

public:
    PlaceholderControlPeers(PhotoAccount &account, PhotoUsageEvents &events,
                            QObject *parent = nullptr);

    bool isCloudClientRunning() override;
    void startCloudClient() override;
    void queryIpcMethodList() override;
    void setLoginSource(int source) override;
    void connectAccountSdk() override;
    void setShellMenuSync(ShellContextMenuSync *sync) { m_shellMenuSync = sync; }
    void updateShellContextMenu(const QString &action, bool sync) override;
    bool isFormatAssociated(int formatCode) override;
    void requestCodecPluginUpdate(int formatCode) override;
    void applyFileAssociation(int reason, const QString &position, int flags) override;
    void reportAppListFunctionClick(const QStringList &fields) override;
    void reportPluginFramePerf(const QString &appId, const QString &type,
                               const QString &milliseconds, const QStringList &names) override;
    void reportOvraPluginRunStart(const QString &appId, const QString &source,
                                  const QString &method) override;
    void reportOvraPluginRunResult(const QString &appId, const QString &source,
                                   const QString &method, bool started,
                                   const QString &reason) override;
    void reportSurveyProtectSwitch(const QString &position, bool on) override;

private:
    PhotoAccount &m_account;
    PhotoUsageEvents &m_events;
    ShellContextMenuSync *m_shellMenuSync = nullptr;
};
