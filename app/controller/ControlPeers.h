#pragma once

#include <QObject>
#include <QString>

// The other subsystems' services that the controller calls: the cloud client and its method
// list, the login set-up, the file-manager extension, picture-type association, codec updates
// and the usage events of launches and commands. The composition root hands in the real ones;
// tests record the calls. GUI thread.
class ControlPeers : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isCloudClientRunning() = 0;
    virtual void startCloudClient() = 0;
    // Answered, when the client answers at all, by supportFileToCloud.
    virtual void queryIpcMethodList() = 0;
    virtual void setLoginSource(int source) = 0;
    virtual void connectAccountSdk() = 0;
    virtual void updateShellContextMenu(const QString &action, bool sync) = 0;
    virtual bool isFormatAssociated(int formatCode) = 0;
    virtual void requestCodecPluginUpdate(int formatCode) = 0;
    virtual void applyFileAssociation(int reason, const QString &position, int flags) = 0;

    // Usage events of launches and commands.
    virtual void reportAppListFunctionClick(const QStringList &fields) = 0;
    virtual void reportPluginFramePerf(const QString &appId, const QString &type,
                                       const QString &milliseconds, const QStringList &names)
        = 0;
    virtual void reportOvraPluginRunStart(const QString &appId, const QString &source,
                                          const QString &method)
        = 0;
    virtual void reportOvraPluginRunResult(const QString &appId, const QString &source,
                                           const QString &method, bool started,
                                           const QString &reason)
        = 0;
    virtual void reportSurveyProtectSwitch(const QString &position, bool on) = 0;

signals:
    void supportFileToCloud(bool supported);
};
