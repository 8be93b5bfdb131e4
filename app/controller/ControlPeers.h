#pragma once

#include <QObject>
#include <QString>

// The other subsystems' services that the controller's start-up and upkeep call: the cloud
// client and its method list, the login set-up, the file-manager extension, picture-type
// association and codec updates. The composition root hands in the real ones (placeholders
// until their subsystems exist); tests record the calls. GUI thread.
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

signals:
    void supportFileToCloud(bool supported);
};
