#pragma once

#include "app/application/PhotoApplication.h"
#include "app/controller/ControlHost.h"
#include "app/frame/FeedbackService.h"
#include "cloud/sorrel/IPhotoSorrelIpcQuitHost.h"
#include "foundation/services/ShellAccess.h"
#include "image/model/ImageServices.h"
#include "platform/storage/SystemStorageFacts.h"
#include "system/monitor/BackupFolderEligibility.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QThread>
#include <memory>

class ControlPeers;
class KAppMgr;
class ProgramStarts;
class KPluginManager;
class PCodecPluginManager;
class PhotoCodecPluginHost;
class PhotoPluginManager;
class PictureClassification;
class FileDomainMgr;
class HttpBatchDelete;
class HttpCheckFileUploadedQueue;
class HttpSyncClient;
class PUploadRecordMgr;
class PhotoAccount;
class PvCloudMgr;
class PhotoUsage;
class MainWindowPictureCommands;
class PhotoAlbumDialogs;
class CloudAgreementConsent;
class WebViewContainerFactory;
struct UserPanelServices;
class PicInfoBridge;
class PrintPrompts;
class WrapperSizeSource;
class ServicePages;
class PhotoContext;
class PhotoUserPanel;
class PhotoSharedMemory;
class PhotoSorrelIpcQuitController;
class PMultiControl;
class PMultiWindow;

namespace platform {
class InstanceLock;
class PhotoKitLibrary;
class WindowMessenger;
} // namespace platform

// The program's application object: one window of one process. A later launch hands its
// request to the running window and ends; the first builds the controller and the window, and
// tears them down in a fixed order when the event loop ends.
class PvMultiApplication : public PhotoApplication,
                           public IPhotoSorrelIpcQuitHost,
                           public ShellAccess,
                           public ControlHost
{
    Q_OBJECT

public:
    // The lock that marks the running instance.
    static const QString kInstanceLockName;
    // The file of the authority the album service and the suite's pages are trusted through,
    // beside the system's own, as the suite setting "6.0/Common/CloudCaFile" names it; empty
    // when there is none.
    static QString cloudAuthorityFile();

    // webViews makes the web views of the windows that show pages; it outlives the application.
    PvMultiApplication(int &argc, char **argv, WebViewContainerFactory &webViews);
    ~PvMultiApplication() override;

    // 0 when the event loop should run; 1 when the request went to another instance or the
    // main window is missing.
    int startUp(const QHash<QString, QString> &options, const QString &firstFile);
    // Ends the cloud deletions still running (a menu worker may outlive the window) and fails
    // later ones: they use the registered user-information reader, so this comes before the
    // registry releases it.
    void endCloudDeletes();
    // True when another instance runs; the request was then forwarded to its window.
    bool checkRunningInstance(const QHash<QString, QString> &options, const QString &firstFile);

    bool isQuitBlocked() override;
    void releaseSingleInstance(bool restart) override;

    // What the controller asks of the application. The selection and the album are the main
    // window's browsing view's: none before the window exists.
    QWidget *mainWindow() const override { return PhotoApplication::mainWindow(); }
    QStringList selectedFiles() const override;
    qint64 currentAlbumId() const override;
    // The view's actions, tips and tools and the window's picture commands go to the main
    // window's browsing view and picture commands; without a window they do nothing.
    void runShortcutAction(int action) override;
    void openWithTool(const QString &toolName, const QString &source) override;
    void showTimedTip(int kind, const QString &text, int milliseconds,
                      int secondMilliseconds) override;
    void openRenameDialog(const QSharedPointer<ImageWrapper> &picture) override;
    void copyPicture(const QSharedPointer<ImageWrapper> &picture, bool imageOnly) override;
    void printPicture(const QSharedPointer<ImageWrapper> &picture) override;
    void setWallpaper(const QSharedPointer<ImageWrapper> &picture, int style) override;
    QString chooseOpenFile(const QString &title, const QString &folder) override;
    void revealInFileManager(const QString &path) override;
    void createDesktopShortcut() override;
    bool isInternetConnected() override;
    void quit() override;

    // What the foundation helpers reach of the application.
    PSettings *settings() const override { return PhotoApplication::settings(); }
    bool imageNameFilters(QStringList *filters) const override;
    MultiWindowAccess *currentMultiWindow() const override;
    QSize mainWindowSize() const override;
    void loadAppListResources(const QString &folder) override
    {
        PhotoApplication::loadAppListResources(folder);
    }

    // The picture controller while it lives, then null.
    QObject *controller() override;
    PMultiControl *imageControl() const;
    PMultiWindow *multiWindow() const;
    PhotoAccount &account() const { return *m_account; }
    PhotoUsage &usage() const { return *m_usage; }
    PhotoPluginManager *pluginManager() const { return m_pluginManager; }
    // What the windows are built with; null until startUp made it.
    PhotoContext *context() const { return m_context.get(); }
    // The feedback and help links of the window's menus; null until startUp built the window.
    ServicePages *servicePages() const { return m_servicePages; }
    QString launchSource() const { return m_launchSource; }

    // Tests hand the request to a messenger of their own.
    void setWindowMessenger(platform::WindowMessenger *messenger) { m_messenger = messenger; }

protected slots:
    void onAboutToQuit();
    void onDelayLoadDebuger();
    void onDcTransCollect(const QString &action, const QString &type, int amount);

private:
    // The album service is trusted through the cloud authority file.
    void trustCloudAuthority();
    // The cloud manager on a thread of its own, where it sends and answers every request.
    void buildCloudManager();
    void buildCloudDeleter();
    // The agreement dialog records consent through the cloud manager.
    void buildAlbumDialogs();
    void buildPluginManager();
    void buildCodecPlugins();
    void buildController();
    void buildPictureCommands();
    void buildServicePages(const PMultiWindow &window);
    ImageServices pictureServices();

    // Made once the style and the format registry exist, before the first window.
    void buildContext();

    std::unique_ptr<FileDomainMgr> m_domainMgr;
    std::unique_ptr<PhotoAccount> m_account;
    std::unique_ptr<PUploadRecordMgr> m_uploads;
    std::unique_ptr<HttpCheckFileUploadedQueue> m_uploadedCheck;
    std::unique_ptr<HttpSyncClient> m_deleteClient;
    std::unique_ptr<HttpBatchDelete> m_cloudDeleter;
    std::unique_ptr<PhotoUsage> m_usage;
    QThread m_cloudThread;
    PvCloudMgr *m_cloud = nullptr;
    WebViewContainerFactory &m_webViews;
    std::unique_ptr<CloudAgreementConsent> m_agreementConsent;
    std::unique_ptr<PicInfoBridge> m_picInfo;
    std::unique_ptr<PhotoAlbumDialogs> m_albumDialogs;
    std::unique_ptr<PrintPrompts> m_printPrompts;
    MainWindowPictureCommands *m_pictureCommands = nullptr;
    FeedbackService m_feedbackService;
    ServicePages *m_servicePages = nullptr;
    std::shared_ptr<PhotoSharedMemory> m_sharedMemory;
    std::unique_ptr<KPluginManager> m_pluginStore;
    PhotoPluginManager *m_pluginManager = nullptr;
    std::unique_ptr<platform::PhotoKitLibrary> m_photoKit;
    std::unique_ptr<PhotoCodecPluginHost> m_codecHost;
    PCodecPluginManager *m_codecPlugins = nullptr;
    ControlPeers *m_controlPeers = nullptr;
    std::unique_ptr<ProgramStarts> m_programStarts;
    std::unique_ptr<KAppMgr> m_appManager;
    std::unique_ptr<platform::InstanceLock> m_instanceLock;
    QPointer<PMultiControl> m_control;
    QString m_launchSource;
    PhotoSorrelIpcQuitController *m_quitController = nullptr;
    QPointer<PMultiWindow> m_mainWindow;
    platform::WindowMessenger *m_messenger;
    std::unique_ptr<PhotoContext> m_context;
    platform::SystemStorageFacts m_storage;
    BackupFolderEligibility m_localFiles { m_storage };
    std::unique_ptr<WrapperSizeSource> m_sizeSource;
    std::unique_ptr<PictureClassification> m_classification;
    std::unique_ptr<UserPanelServices> m_userPanelServices;
    std::unique_ptr<PhotoUserPanel> m_userPanel;
};
