#pragma once

#include "app/controller/ControlPeers.h"

class PCloudFileProxy;
class PCodecPluginManager;
class PhotoAccount;
class PhotoUsageEvents;
class ShellContextMenuSync;

// The controller's peers in the program: the cloud client (its process and, through the
// cloud-drive proxy, its method list), the login set-up of the program's account, the
// file-manager extension through the sync it is given, picture-type association through the
// local services' file association, the codec plug-ins and the usage events.
class AppControlPeers : public ControlPeers
{
    Q_OBJECT

public:
    AppControlPeers(PhotoAccount &account, PhotoUsageEvents &events, PCodecPluginManager &codecs,
                    PCloudFileProxy &cloudDrive, QObject *parent = nullptr);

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
    PCodecPluginManager &m_codecs;
    PCloudFileProxy &m_cloudDrive;
    ShellContextMenuSync *m_shellMenuSync = nullptr;
};
