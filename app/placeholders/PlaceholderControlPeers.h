#pragma once

#include "app/controller/ControlPeers.h"

// Placeholder for the controller's peers until the cloud client, the login manager, the
// file-manager extension, file association, the codec plug-ins and the usage events are built:
// no cloud client runs and none is started, so the method list is never answered; the login,
// extension and association steps only log that they have nothing to act on, and no usage event
// is posted.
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
    void applyFileAssociation(int reason, const QString &position, int flags) override;
    void reportAppListFunctionClick(const QStringList &) override { }
    void reportPluginFramePerf(const QString &, const QString &, const QString &,
                               const QStringList &) override
    {
    }
    void reportOvraPluginRunStart(const QString &, const QString &, const QString &) override { }
    void reportOvraPluginRunResult(const QString &, const QString &, const QString &, bool,
                                   const QString &) override
    {
    }
    void reportSurveyProtectSwitch(const QString &, bool) override { }
};
