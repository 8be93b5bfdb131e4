#pragma once

#include "app/controller/ControlHost.h"
#include "app/controller/ControlPeers.h"
#include "app/controller/ControlServices.h"
#include "app/controller/PMultiControl.h"
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/settings/PSettings.h"
#include "tests/support/FakeSettingsStore.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

// Records what the controller asks of its peers, in order.
class RecordingPeers : public ControlPeers
{
    Q_OBJECT

public:
    bool clientRunning = false;
    bool psdAssociated = false;
    QStringList calls;

    bool isCloudClientRunning() override { return clientRunning; }
    void startCloudClient() override { calls << QStringLiteral("startCloudClient"); }
    void queryIpcMethodList() override { calls << QStringLiteral("queryIpcMethodList"); }
    void setLoginSource(int source) override
    {
        calls << QStringLiteral("setLoginSource %1").arg(source);
    }
    void connectAccountSdk() override { calls << QStringLiteral("connectAccountSdk"); }
    void updateShellContextMenu(const QString &action, bool sync) override
    {
        calls << QStringLiteral("updateShellContextMenu %1 %2").arg(action).arg(sync);
    }
    bool isFormatAssociated(int formatCode) override { return formatCode == 11 && psdAssociated; }
    void requestCodecPluginUpdate(int formatCode) override
    {
        calls << QStringLiteral("requestCodecPluginUpdate %1").arg(formatCode);
    }
};

class FakeControlHost : public ControlHost
{
public:
    int releases = 0;
    QStringList selection;
    qint64 albumId = -1;
    QWidget *window = nullptr;

    void releaseSingleInstance(bool) override { ++releases; }
    QWidget *mainWindow() const override { return window; }
    QStringList selectedFiles() const override { return selection; }
    qint64 currentAlbumId() const override { return albumId; }
};

// A controller with everything it is built with: settings over an in-memory store, a plug-in
// manager without a store (on the built-in app list), recording peers and a host without a
// window. Pictures are "jpg" and "png" files; the recent store lives in a private folder.
struct ControlWorld
{
    static PhotoPluginManager::Services pluginServices()
    {
        PhotoPluginManager::Services services;
        return services;
    }

    static ControlServices servicesFor(ControlWorld &world)
    {
        ControlServices services { world.settings, world.plugins, world.host, world.peers };
        services.isPictureSuffix = [](const QString &suffix) {
            return suffix == QLatin1String("jpg") || suffix == QLatin1String("png");
        };
        services.recentDataFolder = world.dataFolder.path();
        return services;
    }

    explicit ControlWorld(const std::function<void(ControlServices &)> &adjust = {})
        : services(servicesFor(*this))
    {
        if (adjust)
            adjust(services);
        control = std::make_unique<PMultiControl>(services);
    }

    QTemporaryDir dataFolder;
    platform::FakeSettingsStore store;
    PSettings settings { store };
    PhotoPluginManager plugins { pluginServices() };
    FakeControlHost host;
    RecordingPeers peers;
    ControlServices services;
    std::unique_ptr<PMultiControl> control;
};
