/*
 * Builds a controller whose collaborators are test doubles, so that a test can set what they
 * answer and read back what they were asked. A test fills the public answer fields, drives the
 * controller, then compares the recorded lists with what it expects. Peers, starts and host each
 * keep a list of their own, so order is known within one list but not between two of them.
 * ControlWorld owns the doubles and wires them into a ControlServices before it makes the
 * controller from that.
 */
#pragma once

#include "app/controller/ControlHost.h"
#include "app/controller/ControlPeers.h"
#include "app/controller/ControlServices.h"
#include "app/controller/PMultiControl.h"
#include "app/controller/ProgramStarts.h"
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/settings/PSettings.h"
#include "tests/support/FakeSettingsStore.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>

// Records what the controller asks of its peers, in order.
class RecordingPeers : public ControlPeers
{
    Q_OBJECT

public:
    bool clientRunning = false;
    bool psdAssociated = false;
    // One text per recorded call, the method's short name first and its arguments after it. The
    // two queries, isCloudClientRunning and isFormatAssociated, leave no entry.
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
        // The bool is written as a number: action "open" with sync true gives
        // "updateShellContextMenu open 1".
        calls << QStringLiteral("updateShellContextMenu %1 %2").arg(action).arg(sync);
    }
    // Only code 11 follows the flag; for every other code the answer is false, even with
    // psdAssociated set.
    bool isFormatAssociated(int formatCode) override { return formatCode == 11 && psdAssociated; }
    void requestCodecPluginUpdate(int formatCode) override
    {
        calls << QStringLiteral("requestCodecPluginUpdate %1").arg(formatCode);
    }
    void applyFileAssociation(int reason, const QString &position, int flags) override
    {
        calls
            << QStringLiteral("applyFileAssociation %1 %2 %3").arg(reason).arg(position).arg(flags);
    }
    void reportAppListFunctionClick(const QStringList &fields) override
    {
        // Fields "a" and "b" give "click a,b"; an empty list still leaves "click " with its
        // trailing space.
        calls << QStringLiteral("click ") + fields.join(QLatin1Char(','));
    }
    void reportPluginFramePerf(const QString &appId, const QString &type, const QString &,
                               const QStringList &names) override
    {
        // The third argument is left out of the entry, so a test cannot check it here.
        calls << QStringLiteral("perf %1 %2 %3").arg(appId, type, names.join(QLatin1Char(',')));
    }
    void reportOvraPluginRunStart(const QString &appId, const QString &source,
                                  const QString &method) override
    {
        calls << QStringLiteral("runStart %1 %2 %3").arg(appId, source, method);
    }
    void reportOvraPluginRunResult(const QString &appId, const QString &source,
                                   const QString &method, bool started,
                                   const QString &reason) override
    {
        // The first three values go in with one call, so a percent sign inside one of them is not
        // taken for a marker of another. An empty reason leaves a trailing space after the 0 or 1.
        calls << QStringLiteral("runResult %1 %2 %3 %4 %5")
                     .arg(appId, source, method)
                     .arg(started)
                     .arg(reason);
    }
    void reportSurveyProtectSwitch(const QString &position, bool on) override
    {
        calls << QStringLiteral("survey %1 %2").arg(position).arg(on);
    }
};

// Records the starts; a start fails while its flag says so.
class RecordingStarts : public ProgramStarts
{
public:
    // The field how is "detached" or "create", after the method that was called; workingFolder
    // stays empty for a detached start.
    struct Start
    {
        QString how;
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    bool failCreate = false;
    bool failDetached = false;
    QList<Start> starts;

    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        starts.append({ QStringLiteral("detached"), program, arguments, QString() });
        return !failDetached;
    }
    bool createProcess(const QString &program, const QStringList &arguments,
                       const QString &workingFolder, int *errorCode) override
    {
        // Recorded before the outcome is decided, so a start that is told to fail appears in the
        // list too.
        starts.append({ QStringLiteral("create"), program, arguments, workingFolder });
        // The code is written only on failure and only when the caller passed a pointer; after a
        // success the caller's variable keeps its old value.
        if (failCreate && errorCode)
            *errorCode = 13;
        return !failCreate;
    }
};

// Answers the controller's questions from plain fields and notes its requests as text. Reads of
// the selection, the album, the window and the connection are not noted.
class FakeControlHost : public ControlHost
{
public:
    // Counts every release, whatever the bool argument was.
    int releases = 0;
    QStringList selection;
    qint64 albumId = -1;
    // Not owned: a test that sets a window also has to delete it.
    QWidget *window = nullptr;

    QStringList calls;
    // What chooseOpenFile returns; empty unless a test sets it.
    QString chosenFile;
    bool online = true;

    void releaseSingleInstance(bool) override { ++releases; }
    QWidget *mainWindow() const override { return window; }
    QStringList selectedFiles() const override { return selection; }
    qint64 currentAlbumId() const override { return albumId; }
    void runShortcutAction(int action) override
    {
        calls << QStringLiteral("action %1").arg(action);
    }
    void openWithTool(const QString &toolName, const QString &source) override
    {
        calls << QStringLiteral("tool %1 %2").arg(toolName, source);
    }
    void showTimedTip(int kind, const QString &text, int milliseconds,
                      int secondMilliseconds) override
    {
        calls << QStringLiteral("tip %1 %2 %3 %4")
                     .arg(kind)
                     .arg(text)
                     .arg(milliseconds)
                     .arg(secondMilliseconds);
    }
    QString chooseOpenFile(const QString &title, const QString &folder) override
    {
        calls << QStringLiteral("choose %1 %2").arg(title, folder);
        return chosenFile;
    }
    void revealInFileManager(const QString &path) override { calls << "reveal " + path; }
    void openRenameDialog(const QSharedPointer<ImageWrapper> &picture) override
    {
        calls << QStringLiteral("rename %1").arg(picture ? 1 : 0);
        // Calling an empty std::function throws, hence the check. The request is already recorded
        // when the callback runs.
        if (onRename)
            onRename(picture);
    }
    // What a test does with the rename request beyond recording it.
    std::function<void(const QSharedPointer<ImageWrapper> &)> onRename;
    void copyPicture(const QSharedPointer<ImageWrapper> &, bool asFile) override
    {
        calls << QStringLiteral("copy %1").arg(asFile);
    }
    void printPicture(const QSharedPointer<ImageWrapper> &) override { calls << "print"; }
    void setWallpaper(const QSharedPointer<ImageWrapper> &, int style) override
    {
        calls << QStringLiteral("wallpaper %1").arg(style);
    }
    void createDesktopShortcut() override { calls << "shortcut"; }
    bool isInternetConnected() override { return online; }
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
        // The comparison is exact, so "JPG" does not count as a picture.
        services.isPictureSuffix = [](const QString &suffix) {
            return suffix == QLatin1String("jpg") || suffix == QLatin1String("png");
        };
        services.recentDataFolder = world.dataFolder.path();
        services.starts = &world.starts;
        // Reads now at each call through the reference, so a test moves time by assigning to it.
        // The world must therefore outlive the clock and stay at its address.
        services.clock = [&world] { return world.now; };
        return services;
    }

    explicit ControlWorld(const std::function<void(ControlServices &)> &adjust = {})
        : services(servicesFor(*this))
    {
        // Runs before the controller exists, so changed services are in place when its constructor
        // runs.
        if (adjust)
            adjust(services);
        control = std::make_unique<PMultiControl>(services);
    }

    // Declared first and so destroyed last: the folder is removed only after the controller is
    // gone.
    QTemporaryDir dataFolder;
    platform::FakeSettingsStore store;
    PSettings settings { store };
    PhotoPluginManager plugins { pluginServices() };
    FakeControlHost host;
    RecordingPeers peers;
    RecordingStarts starts;
    QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(9, 5, 7));
    // Has to stay below the members above: they are initialised in declaration order, and
    // servicesFor already reads the folder's path.
    ControlServices services;
    // Declared last so that it is destroyed first, while the doubles it was given still exist.
    std::unique_ptr<PMultiControl> control;
};
