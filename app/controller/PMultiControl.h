#pragma once

#include "app/controller/PImageControl.h"
#include "app/handover/PvIpcSExchange.h"
#include "browser/recent/SystemDayClock.h"
#include "skin/widgets/ActionController.h"

#include <QDateTime>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class PvRecentlyFilesList;

// The controller behind the browser window, shared by the window, its title bar and its views.
// It runs the delayed part of start-up once the browsing view is built, polls the setting
// "token" for picture lists other programs hand over, knows the current picture and the
// details dialog, and decides whether the window may close. GUI thread.
class PMultiControl : public PImageControl, public ActionController
{
    Q_OBJECT
    Q_INTERFACES(ActionController)

public:
    explicit PMultiControl(const ControlServices &services, QObject *parent = nullptr);
    ~PMultiControl() override;

    void createShortcuts(QWidget *view) override;
    bool closeWindow() override;
    bool clearCommandCheck() override;
    const QSharedPointer<ImageWrapper> &refreshCurrentImage() override;
    QSharedPointer<ImageWrapper> currentImage() override { return m_current; }
    void connectActions() override;
    void notifyImageChanged(QSharedPointer<ImageWrapper> image) override;
    bool launchWithFileLimit(const PhotoAppInfo &app, const QString &source,
                             const QString &files) override;
    bool launchPluginApp(const PhotoAppInfo &app, const QString &source,
                         const QString &files) override;
    bool openCommonPlugin(const PhotoAppInfo &app, const QString &source,
                          const QString &files) override;
    void openAppEntry(PhotoAppInfo app, const QString &source, const QString &files) override;
    void openAppFunction(PhotoAppInfo app, const QString &source, const QString &files) override;

    // ActionController
    int pictureState() const override;
    QString fileListText() const override;
    QString selectedImagePath() const override;
    void launchAppEntry(const PhotoAppInfo &entry, const QString &tag,
                        const QString &files) override;
    void runTool(int tool) override;
    PCommand *commandByName(const QString &name) const override
    {
        return PImageControl::commandByName(name);
    }
    void runAppInfoEntry(const PhotoAppInfo &app, const QString &source, const int &kind,
                         const QString &files) override
    {
        PImageControl::runAppInfoEntry(app, source, kind, files);
    }

    // Created on first call.
    PvRecentlyFilesList *recentFilesList();
    QWidget *detailsDialog() const { return m_detailsDialog; }
    // The sender of this controller's hand-overs.
    PvIpcSExchange &handOver() { return m_handOver; }

    // While the details dialog shows: a picked picture refills it, a picked cloud file (an id)
    // hides it.
    void refreshPicInfo(const QString &pathOrId);

    // Opens the picture in the suite's viewer.
    void openPicture(const QString &path);
    // Starts the photo-tools launcher's module on one file; a cloud file id starts nothing.
    void launchPhotoTool(const QString &module, const QString &file, const QString &savePath);
    // Runs an app-list entry on the files: a plug-in through openAppFunction, an internal entry
    // by triggering the command its parameters name with the files attached.
    void launchApp(const PhotoAppInfo &entry, const QString &source, const QStringList &files,
                   const int &position);
    // The files attached to the command that sent the current signal.
    QStringList filesFromSender() const;
    QString firstSelectedLocalFile() const;
    QString photoToolLibraryPath() const;

signals:
    void viewDelayInit();
    void updatePhotoByToken(const QString &paths);

public slots:
    // Runs once; later calls do nothing.
    void onDelayInit();
    void triggerDetails(bool);
    void triggerCloseDetails(bool);
    void triggerDelete(bool);
    void triggerCopy(bool);
    void triggerExploreTo(bool);
    void triggerSetWallpaperCenter(bool);
    void triggerSetWallpaperTile(bool);
    void triggerSetWallpaperStretch(bool);
    void triggerSetWallpaperKeepAspect(bool);
    void triggerSetWallpaperCropToFit(bool);
    void triggerOpenFile(bool);
    void triggerPCmdSetDefault(bool);
    void triggerSaveAs(bool);
    void triggerOpenImagePath(bool);
    void triggerRename(bool);
    void triggerPicConvert(bool);
    void triggerPicReduce(bool);
    void triggerPicAppCenter(bool);
    void triggerDesktopShortCut(bool);
    void triggerPrint(bool);

protected slots:
    void addTokenQuareyEvent();

private:
    enum class InitialState { Untouched, Enabled, Disabled };

    void addCommand(int id, void (PMultiControl::*slot)(bool), InitialState state);
    void setWallpaper(int style);
    void openRename();
    QString launchTime() const;
    // The "|"-joined files, or the current picture's path when there are none.
    QString filesOrCurrent(const QString &files) const;
    // Only absolute paths of existing regular picture files pass on: the list comes from
    // another program.
    QStringList pictureFilesOf(const QString &pathList) const;

    SystemDayClock m_dayClock;
    PvRecentlyFilesList *m_recentFiles = nullptr;
    QPointer<QWidget> m_detailsDialog;
    QString m_lastToken;
    QTimer m_tokenPoll;
    PvIpcSExchange m_handOver;
    bool m_delayInitDone = false;
    QDateTime m_lastAppCenterLaunch;
};
