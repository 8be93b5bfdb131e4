/*
 * Composes the program and runs its start and end. The constructor builds the account, cloud
 * manager, usage reporting, plug-ins and controller in the order they depend on each other.
 * startUp() then either hands its request to a running instance or builds the context over the
 * format registry and opens the main window. Parts that appear later are reached through lambdas
 * that look them up when called. onAboutToQuit() schedules the window and the controller for
 * deletion, and the destructor takes the rest apart, withdrawing registered pointers before their
 * targets go.
 */
#include "app/application/PvMultiApplication.h"

#include "account/login/PhotoAccount.h"
#include "account/usage/PhotoUsage.h"
#include "account/userpanel/ProgramUserPanelServices.h"
#include "actions/info/PvPicInfoWidget.h"
#include "actions/panel/PhotoSizeGetMgr.h"
#include "actions/panel/WrapperSizeSource.h"
#include "app/application/CloudAgreementConsent.h"
#include "app/application/PhotoAlbumDialogs.h"
#include "app/application/PhotoContext.h"
#include "app/application/PhotoUserPanel.h"
#include "app/application/PicInfoBridge.h"
#include "app/application/PictureClassification.h"
#include "app/application/PictureRenameControl.h"
#include "app/controller/AppControlPeers.h"
#include "app/controller/PMultiControl.h"
#include "app/controller/ShellContextMenuSync.h"
#include "app/controller/VerifiedProgramStarts.h"
#include "app/frame/MainWindowPictureCommands.h"
#include "app/frame/QtPrintPrompts.h"
#include "app/frame/ServicePages.h"
#include "app/instance/ForwardedRequest.h"
#include "app/instance/PhotoSharedMemory.h"
#include "app/plugins/PhotoCodecPluginHost.h"
#include "app/plugins/PhotoPluginManager.h"
#include "app/window/PMultiWindow.h"
#include "browser/view/PvMultiPhotoView.h"
#include "cloud/backup/KPhotoBackupMgr.h"
#include "cloud/backup/PUploadRecordMgr.h"
#include "cloud/drive/PCloudFileProxy.h"
#include "cloud/http/HttpSyncClient.h"
#include "cloud/http/UserInfoReaderTool.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/ipc/PhotoSorrelIpcQuitController.h"
#include "cloud/manager/PvCloudMgr.h"
#include "cloud/queues/HttpBatchDelete.h"
#include "cloud/queues/HttpCheckFileUploadedQueue.h"
#include "foundation/core/PhotoLog.h"
#include "foundation/core/RegistryValue.h"
#include "foundation/helpers/FileHelpers.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/helpers/PhotoStartupContext.h"
#include "foundation/helpers/ShellIntegration.h"
#include "foundation/network/FileDomainMgr.h"
#include "foundation/services/HelperServices.h"
#include "foundation/settings/AlbumUsageEvents.h"
#include "foundation/settings/BrowserSettings.h"
#include "foundation/settings/PSettings.h"
#include "image/codecs/PCodecPluginManager.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageWrapper.h"
#include "platform/desktop/DesktopBackground.h"
#include "platform/instance/InstanceLock.h"
#include "platform/network/DefaultCaTrust.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/settings/SettingsStore.h"
#include "platform/suite/KDcInfoC.h"
#include "platform/suite/KPluginAppMgr.h"
#include "platform/suite/KPluginManager.h"
#include "platform/suite/UiLanguages.h"
#include "platform/window/WindowMessenger.h"
#include "system/classify/PImageAnalysisMgr.h"
#include "system/icloud/ICloudMgr.h"
#include "system/monitor/KMonitorCenter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

// checkRunningInstance() tells a first process from a later one by this name. Two processes with
// different names would both count as the first.
const QString PvMultiApplication::kInstanceLockName
    = QStringLiteral("photolumigrid{03434C3B-09F7-4D53-9540-9023D1BB1C54}");

// The steps follow the dependencies: the account takes the domain manager, the cloud and usage
// objects take the account's login state, and the controller takes the usage events and the
// plug-in managers.
PvMultiApplication::PvMultiApplication(int &argc, char **argv, WebViewContainerFactory &webViews)
    : PhotoApplication(argc, argv)
    , m_domainMgr(std::make_unique<FileDomainMgr>(FileDomainMgr::defaultPath()))
    , m_webViews(webViews)
    , m_sharedMemory(std::make_shared<PhotoSharedMemory>())
    , m_messenger(&platform::WindowMessenger::system())
{
    setDomainMgr(m_domainMgr.get());
    // Done before the account and the cloud objects are built, so the extra certificates are
    // already in place for them.
    trustCloudAuthority();
    m_account = std::make_unique<PhotoAccount>(*m_domainMgr, platform::SettingsStore::instance(),
                                               appDataFolder(false));
    setAccountSDK(&m_account->sdk());
    m_uploads = std::make_unique<PUploadRecordMgr>(&m_account->loginState());
    // Must precede the helper services and buildAlbumDialogs(), which both use m_cloud.
    buildCloudManager();
    m_usage
        = std::make_unique<PhotoUsage>(*KDcInfoC::instance(), settings(), &m_account->loginState(),
                                       *PhotoStartupContext::instance(), zevaziInstallRoot());
    // The current set is copied, five fields are replaced and the whole set is installed again, so
    // its other fields keep their values.
    HelperServices services = HelperServices::current();
    services.shell = this;
    services.login = &m_account->loginState();
    services.cloud = m_cloud;
    services.collector = &m_usage->dataCollect();
    buildAlbumDialogs();
    services.dialogs = m_albumDialogs.get();
    HelperServices::install(services);
    m_sharedMemory->read();
    m_quitController = new PhotoSorrelIpcQuitController(this, this);
    // Passed as a function because the window is made only in startUp(); until then it returns
    // null.
    m_quitController->setMainWindow([this]() -> QWidget * { return m_mainWindow; });
    m_usage->dataCollect().postAppStartEvent(0, 0);
    setLumigridApp(true);
    connect(this, &QCoreApplication::aboutToQuit, this, &PvMultiApplication::onAboutToQuit);
    // These three calls cannot be swapped: buildCodecPlugins() uses the manager and the codec host
    // made here, and buildController() dereferences both plug-in managers.
    buildPluginManager();
    buildCodecPlugins();
    buildController();
    m_quitController->connectHost();
    // m_cloud lives on its own thread by now. The queued connection brings the slot back to the
    // application's thread.
    connect(m_cloud, &CloudAlbumService::dcTransCollect, this,
            &PvMultiApplication::onDcTransCollect, Qt::QueuedConnection);
    m_uploadedCheck = std::make_unique<HttpCheckFileUploadedQueue>(&m_account->loginState());
    // The destructor withdraws this pointer before it destroys the queue.
    PvCloudMgr::instance()->setCheckFileUploadedQueue(m_uploadedCheck.get());
}

// Deleting cloud files needs the user's group, which the registered reader asks for; the shared
// objects are registered once the application object exists.
void PvMultiApplication::buildCloudDeleter()
{
    // Without a registered reader no deleter is made, and endCloudDeletes() then does nothing.
    UserInfoReaderTool *reader = UserInfoReaderTool::instance();
    if (!reader)
        return;
    reader->setLoginState(&m_account->loginState());
    m_deleteClient = std::make_unique<HttpSyncClient>(&m_account->loginState());
    m_cloudDeleter = std::make_unique<HttpBatchDelete>(*reader, *m_deleteClient);
    PvCloudMgr::instance()->setCloudFileDeleter(m_cloudDeleter.get());
}

void PvMultiApplication::endCloudDeletes()
{
    // The deleter is also missing when start-up stopped early because another instance is running.
    if (m_cloudDeleter)
        m_cloudDeleter->shutDown();
}

void PvMultiApplication::buildCloudManager()
{
    // Made without passing a parent, because Qt does not move an object that has one to another
    // thread.
    m_cloud = new PvCloudMgr(m_account->loginState());
    // The monitor goes with the backup manager to the cloud manager's thread.
    KPhotoBackupMgr &backup = m_cloud->backupManager();
    backup.setFolderServices(new KMonitorCenter, &m_localFiles);
    // The default connection type looks at the receiver's thread when the signal is emitted, so
    // after the move below the slot runs on the cloud thread.
    connect(PSorrelIpcClient::instance(), &PSorrelIpcClient::sigSorrelLoginStatusChanged, &backup,
            &KPhotoBackupMgr::onCloudClientReturned);
    m_cloudThread.setObjectName(QStringLiteral("PvCloudMgr"));
    // The thread's event loop delivers queued calls to the manager, and the destructor relies on
    // it for the deferred deletion.
    m_cloudThread.start();
    m_cloud->moveToThread(&m_cloudThread);
}

void PvMultiApplication::buildAlbumDialogs()
{
    // The consent object comes first because the dialogs' services refer to it.
    m_agreementConsent = std::make_unique<CloudAgreementConsent>(*m_cloud);
    PhotoAlbumDialogs::Services services { m_account->loginManager(), *this, *m_agreementConsent,
                                           m_webViews, [this](const QString &text) {
                                               // The window does not exist when the dialogs are
                                               // built and may be gone near the end, so it is
                                               // tested on each call; without it the text is
                                               // dropped.
                                               if (m_mainWindow)
                                                   m_mainWindow->showTip(text);
                                           } };
    m_albumDialogs = std::make_unique<PhotoAlbumDialogs>(std::move(services));
}

QString PvMultiApplication::cloudAuthorityFile()
{
    // An empty result means that no authority file is configured.
    return platform::SettingsStore::instance()
        .value(platform::SettingsScope::User, QStringLiteral("6.0/Common/CloudCaFile"))
        .toString();
}

void PvMultiApplication::trustCloudAuthority()
{
    const QString caFile = cloudAuthorityFile();
    // An empty path is skipped silently. A named file that yields no certificate is logged, and
    // start-up goes on either way.
    if (!caFile.isEmpty() && !platform::addDefaultCaCertificates(caFile))
        logWriteFmt(2, "", 0, "PvMultiApplication::trustCloudAuthority", "photo",
                    "no certificate in the cloud authority file %s", qUtf8Printable(caFile),
                    kLogEnd);
}

// Users go before the things they use, and pointers registered elsewhere are withdrawn before
// their targets are destroyed.
PvMultiApplication::~PvMultiApplication()
{
    // Withdrawn before the reset, so the cloud manager, whose thread is still running, is not left
    // with a pointer to a destroyed queue.
    PvCloudMgr::instance()->setCheckFileUploadedQueue(nullptr);
    m_uploadedCheck.reset();
    PvCloudMgr::instance()->setCloudFileDeleter(nullptr);
    // The deleter was built over the client, so it goes first.
    m_cloudDeleter.reset();
    m_deleteClient.reset();
    // The reader is not owned here, so it has to let go of the login state before m_account is
    // destroyed.
    if (UserInfoReaderTool *reader = UserInfoReaderTool::instance())
        reader->setLoginState(nullptr);
    delete m_quitController;
    // Its tasks end before the plug-in manager and the photo kit go.
    m_classification.reset();
    // The codec plug-ins ask the plug-in manager; the manager's loaders work on the store.
    delete m_codecPlugins;
    // Left to its parent, it would be deleted in QObject's destructor, after the member
    // m_pluginStore had already gone. Deleting it by hand keeps the store alive for it.
    delete m_pluginManager;
    // The default source is m_sizeSource, which is destroyed with the members after this body.
    PhotoSizeGetMgr::setDefaultSource(nullptr);
    HelperServices services = HelperServices::current();
    // The fields are cleared only while the installed set still names this object; a set that
    // another shell has installed since is left alone.
    if (services.shell == this) {
        services.shell = nullptr;
        services.login = nullptr;
        services.collector = nullptr;
        services.dialogs = nullptr;
        services.cloud = nullptr;
        HelperServices::install(services);
    }
    // Deleted on its own thread once that thread's loop has ended.
    m_cloud->deleteLater();
    // The deletion is posted before the loop is told to end, and Qt carries out pending deferred
    // deletions as a thread finishes. wait() therefore returns after the manager is gone; without
    // it, the account's login state could be destroyed while the cloud thread still ran.
    m_cloudThread.quit();
    m_cloudThread.wait();
    // Withdrawn only after the cloud thread has ended, and before the members m_account and
    // m_domainMgr are destroyed.
    setAccountSDK(nullptr);
    setDomainMgr(nullptr);
}

void PvMultiApplication::buildPluginManager()
{
    const QString addons = suiteAddonsDir();
    const QString repository
        = platform::SettingsStore::instance()
              .value(platform::SettingsScope::User, QStringLiteral("6.0/Common/PluginRepository"))
              .toString();
    // The store is made first: the plug-in manager's services carry a pointer to it, and
    // buildController() later builds the app manager over it.
    m_pluginStore = std::make_unique<KPluginManager>(addons, repository);
    PhotoPluginManager::Services services;
    services.store = m_pluginStore.get();
    services.shell = this;
    services.addonsFolder = addons;
    services.ownVersion = PhotoPluginManager::ownPluginVersion();
    m_pluginManager = new PhotoPluginManager(services, this);
    // Built over the finished manager and needed by buildCodecPlugins(), so it stays at the end.
    m_codecHost = std::make_unique<PhotoCodecPluginHost>(*m_pluginManager, addons);
}

// The format registry is built by the start routine, after the plug-in manager.
void PvMultiApplication::buildCodecPlugins()
{
    m_codecPlugins = new PCodecPluginManager(
        *m_codecHost, [this]() -> const ImageFormats * { return imageFormats(); }, this);
    // m_codecPlugins is the connection's context object, so Qt drops the connection when it is
    // deleted, which happens before the plug-in manager goes.
    connect(m_pluginManager, &PhotoPluginManager::pluginControlStatusChanged, m_codecPlugins,
            [this](const PhotoPluginStatus &status) {
                m_codecPlugins->onPluginStatusChanged(status.pluginName, status.status);
            });
}

// Call this only when imageFormats() is not null and buildController() has made the photo kit,
// because both are dereferenced. makePicture tests the registry first, and buildContext() runs
// after initApplication().
ImageServices PvMultiApplication::pictureServices()
{
    ImageServices services(*imageFormats(), *m_photoKit);
    // The geometry is copied at each call, while the vector-image setting is passed as a function
    // and read whenever that function runs.
    services.screenGeometry = settings()->screenGeometry();
    services.codecs = m_codecPlugins;
    services.events = &m_usage->events();
    services.showOriginalVectorImage = [this] { return settings()->showOriginalVectorImage(); };
    services.ensureVectorRuntime = [this] { ensureGdiplus(); };
    return services;
}

void PvMultiApplication::buildController()
{
    // Made first because pictureServices() and the classification both dereference it.
    m_photoKit = std::make_unique<platform::LinkedPhotoKitLibrary>(
        [] { return getPluginPath(QStringLiteral("brivane")); });
    // The local pointer lets the lambda below capture the peers by value.
    auto *peers = new AppControlPeers(*m_account, m_usage->events(), *m_codecPlugins,
                                      *PCloudFileProxy::instance(), this);
    m_controlPeers = peers;
    ShellContextMenuSync::Services menuSync { *settings(), *m_pluginManager, m_usage->events() };
    menuSync.isFormatAssociated
        = [peers](int formatCode) { return peers->isFormatAssociated(formatCode); };
    menuSync.registerExtension = registerShellExtension;
    menuSync.addonsFolder = suiteAddonsDir();
    // The menu sync asks the peers about associations, and the peers hold the sync. Setting it
    // after construction closes this circle without either constructor needing the other.
    peers->setShellMenuSync(new ShellContextMenuSync(menuSync, this));
    ControlServices services { *settings(), *m_pluginManager, *this, *m_controlPeers };
    // The format registry is built by the start routine, after the controller.
    services.isPictureSuffix = [this](const QString &suffix) {
        // A suffix the registry maps to its fallback format is not a picture. Before the registry
        // exists, the answer is false for every suffix.
        return imageFormats()
            && imageFormats()->formatForSuffix(suffix) != imageFormats()->fallbackFormat();
    };
    services.makePicture = [this](const QString &path) {
        // Before the registry exists the caller gets a null picture, so pictureServices() is not
        // reached too early.
        return imageFormats() ? createImageWrapper(pictureServices(), path, true, 0)
                              : QSharedPointer<ImageWrapper>();
    };
    services.recentDataFolder = makerAppDataDir();
    services.makeDetailsDialog = [this](QWidget *view) {
        // The one bridge is passed three times, once for each interface it implements. m_picInfo
        // is made only after the controller, so it is read here, when a details window is wanted.
        // value(0) gives an empty entry instead of failing when the list is empty.
        const PicInfoServices info { *m_picInfo, *m_picInfo, *m_picInfo, uiLanguages().value(0) };
        auto *dialog = new PvPicInfoWidget(info, view);
        dialog->initView();
        return dialog;
    };
    // Kept as a member because buildServicePages() uses it again later.
    m_programStarts = std::make_unique<VerifiedProgramStarts>();
    services.starts = m_programStarts.get();
    m_appManager = std::make_unique<KPluginAppMgr>(
        *m_pluginStore, [](const QString &program, const QStringList &arguments, int *errorCode) {
            // Each start makes its own temporary object, so this callback does not depend on the
            // lifetime of m_programStarts.
            return VerifiedProgramStarts().createProcess(program, arguments, QStringLiteral("/"),
                                                         errorCode);
        });
    services.appManager = m_appManager.get();
    m_control = new PMultiControl(services, this);
    buildPictureCommands();
    // Comes last because the bridge takes a reference to the finished controller.
    m_picInfo = std::make_unique<PicInfoBridge>(*m_control, *m_pluginManager, m_usage->events());
}

QStringList PvMultiApplication::selectedFiles() const
{
    // Both tests are needed: there is no window before startUp() makes it, and a window may have
    // no photo view. The forwarding methods below use the same guard.
    if (m_mainWindow && m_mainWindow->photoView())
        return m_mainWindow->photoView()->selectedFiles();
    return {};
}

qint64 PvMultiApplication::currentAlbumId() const
{
    if (m_mainWindow && m_mainWindow->photoView())
        return m_mainWindow->photoView()->currentAlbumId();
    // -1 tells the caller that there is no view to ask.
    return -1;
}

void PvMultiApplication::runShortcutAction(int action)
{
    // Without a view the action is dropped; it is not kept for later.
    if (m_mainWindow && m_mainWindow->photoView())
        m_mainWindow->photoView()->runShortcutAction(action);
}

void PvMultiApplication::openWithTool(const QString &toolName, const QString &source)
{
    if (m_mainWindow && m_mainWindow->photoView())
        m_mainWindow->photoView()->openWithTool(toolName, source);
}

void PvMultiApplication::showTimedTip(int kind, const QString &text, int milliseconds,
                                      int secondMilliseconds)
{
    if (m_mainWindow && m_mainWindow->photoView())
        m_mainWindow->photoView()->showTimedTip(kind, text, milliseconds, secondMilliseconds);
}

void PvMultiApplication::openRenameDialog(const QSharedPointer<ImageWrapper> &picture)
{
    // All three are dereferenced, so without any one of them no dialog opens. openDialog() itself
    // turns a null picture away.
    if (m_control && m_pluginManager && settings())
        PictureRenameControl::openDialog(*m_control, *m_pluginManager, *settings(), mainWindow(),
                                         picture);
}

void PvMultiApplication::copyPicture(const QSharedPointer<ImageWrapper> &picture, bool imageOnly)
{
    // No null test is needed here or in the next two methods, since the constructor makes
    // m_pictureCommands through buildController().
    m_pictureCommands->onCopy(picture, imageOnly);
}

void PvMultiApplication::printPicture(const QSharedPointer<ImageWrapper> &picture)
{
    m_pictureCommands->onPrint(picture);
}

void PvMultiApplication::setWallpaper(const QSharedPointer<ImageWrapper> &picture, int style)
{
    m_pictureCommands->setWallpaper(picture, style);
}

QString PvMultiApplication::chooseOpenFile(const QString &title, const QString &folder)
{
    // An empty filter, used while there is no registry, lets the dialog show all files. A
    // cancelled dialog returns an empty path.
    return QFileDialog::getOpenFileName(PhotoApplication::mainWindow(), title, folder,
                                        imageFormats() ? imageFormats()->openFileFilter()
                                                       : QString());
}

void PvMultiApplication::revealInFileManager(const QString &path)
{
    revealInExplorer(path);
}

// The leading :: in the body selects the free function; without it the method would call itself.
// isInternetConnected() below does the same.
void PvMultiApplication::createDesktopShortcut()
{
    ::createDesktopShortcut();
}

bool PvMultiApplication::isInternetConnected()
{
    return ::isInternetConnected();
}

void PvMultiApplication::buildPictureCommands()
{
    // Made before the services struct, which refers to it.
    m_printPrompts = std::make_unique<QtPrintPrompts>();
    PictureCommandServices services { *settings(), *QGuiApplication::clipboard(), *m_printPrompts,
                                      platform::DesktopBackground::system() };
    // With the usual Linux data location this gives ~/.local/share/photolumigrid/wallpaper.
    services.wallpaperFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/photolumigrid/wallpaper");
    services.showTip = [this](const QString &text) {
        if (m_mainWindow)
            m_mainWindow->showTip(text);
    };
    services.window = [this]() -> QWidget * { return m_mainWindow; };
    m_pictureCommands = new MainWindowPictureCommands(services, this);
}

void PvMultiApplication::buildServicePages(const PMultiWindow &window)
{
    // Relies on m_programStarts from buildController(), and on the window for the title and name
    // below.
    ServicePages::Services services { m_domainMgr.get(), *m_programStarts, m_feedbackService };
    services.launcherPath = suiteLauncherPath();
    services.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    services.showFailure = [this](const QString &text) {
        if (m_mainWindow)
            m_mainWindow->showTip(text);
    };
    services.appId = photoAppId();
    services.appTitle = window.appTitle();
    // The host test wins: inside a host the name is "photo_inside" whatever the window is. Only
    // outside does isLumigridWindow() choose between "photo_multi" and "photo_outside".
    services.appName = isInsideHost() ? QStringLiteral("photo_inside")
        : window.isLumigridWindow()   ? QStringLiteral("photo_multi")
                                      : QStringLiteral("photo_outside");
    services.version = pluginFileVersion();
    services.distribution = readDistSrc();
    services.lumigridApp = isLumigridApp();
    m_servicePages = new ServicePages(services, this);
}

bool PvMultiApplication::checkRunningInstance(const QHash<QString, QString> &options,
                                              const QString &firstFile)
{
    // Kept as a member so that releaseSingleInstance() can give the lock up when the program
    // quits.
    m_instanceLock = std::make_unique<platform::InstanceLock>(kInstanceLockName);
    // Only HeldByOther stops this process; with any other result it carries on as the first
    // instance.
    if (m_instanceLock->tryAcquire() != platform::InstanceLock::Result::HeldByOther)
        return false;
    // The handle was read at construction; while the first instance has not published its
    // window yet it is 0 and the request is dropped.
    const quint32 window = m_sharedMemory->handle();
    if (window != 0) {
        const QByteArray bytes
            = ForwardedRequest::encode(ForwardedRequest::buildText(options, firstFile));
        quint8 reply = 0;
        m_messenger->send(window, ForwardedRequest::kTag, bytes, &reply);
    }
    // The lock alone decides: the result is true whether or not a request was sent, and the reply
    // is not looked at.
    return true;
}

// Returns 0 once the window is shown and 1 when start-up ends early.
int PvMultiApplication::startUp(const QHash<QString, QString> &options, const QString &firstFile)
{
    // Comes first, so a second process stops before it builds the context or a window.
    if (checkRunningInstance(options, firstFile))
        return 1;
    // The suite runtime needs no start-up of its own here.
    PhotoStartupContext::instance()->setLaunchSource(QStringLiteral("others"));
    // buildContext() dereferences imageFormats(), so it must stay after this call.
    initApplication();
    setupTranslators({ QStringLiteral("photolumigrid") });
    buildCloudDeleter();
    buildContext();

    // The window takes the context by reference, so buildContext() has to be finished.
    auto *window = new PMultiWindow(*m_context, nullptr);
    window->setBrowserLogin(&m_account->loginState());
    // Recorded twice: m_mainWindow serves the lambdas of this class, and setMainWindow() tells the
    // base class.
    m_mainWindow = window;
    setMainWindow(window);
    connect(window, &PhotoMainWindow::closeClicked, this, &PhotoApplication::restartCloseTimer);

    // winId() creates the native window if there is none yet, so the handle exists before show().
    const quint32 handle = quint32(window->winId());
    // Later processes send their requests to this handle. A failure is logged and start-up goes
    // on.
    if (!m_sharedMemory->publish(handle))
        photoLog(2, "PvMultiApplication::startUp", "photo", "window handle publish fail");

    m_launchSource = options.value(QStringLiteral("src"));
    const QString tab = options.value(QStringLiteral("tab"));
    // Stops here if the window was destroyed during the steps above.
    if (!m_mainWindow)
        return 1;
    window->initView(m_control, firstFile, m_launchSource);
    buildServicePages(*window);
    window->setServicePages(*m_servicePages);
    // A file wins over a tab: when both are given, the tab is ignored. A missing option reads as
    // an empty string.
    if (firstFile.isEmpty() && !tab.isEmpty())
        window->setPendingTab(tab);
    setAppUserModelId(appUserModelId());
    setRelaunchDisplayName(tr("Ovra Photo Manager"));
    setAppUserModel(window);
    window->show();
    ICloudMgr::instance()->startDetect();
    if (MultiHelper::isDebuggerEnabled())
        QTimer::singleShot(500, this, &PvMultiApplication::onDelayLoadDebuger);
    return 0;
}

void PvMultiApplication::buildContext()
{
    // References the settings, the registry and this object as skin host, so all of them must
    // outlive the context.
    m_context = std::make_unique<PhotoContext>(*settings(), platform::SettingsStore::instance(),
                                               *this, *imageFormats(), m_webViews);
    m_context->setUsageEvents(&m_usage->events());
    m_context->setPluginManager(m_pluginManager);
    m_context->setAccount(m_account.get());
    m_classification = std::make_unique<PictureClassification>(
        *m_photoKit, *imageFormats(), m_pluginManager, *m_uploads,
        PictureClassification::storePathIn(makerAppDataDir()));
    // The context gets plain pointers; m_classification and m_uploads keep the ownership.
    m_context->setClassification(&m_classification->manager(), m_uploads.get());
    // Held as a member because both the context and the user panel below are given this same
    // struct.
    m_userPanelServices = std::make_unique<UserPanelServices>(
        programUserPanelServices(m_account->loginState(), settings(), *m_domainMgr));
    m_context->setUserPanelServices(m_userPanelServices.get());
    m_userPanel = std::make_unique<PhotoUserPanel>(PhotoUserPanel::Sources {
        *m_account, m_webViews, platform::SettingsStore::instance(), *m_userPanelServices,
        &m_usage->events(), [this]() -> QWidget * { return m_mainWindow; } });
    m_context->setUserPanel(&m_userPanel->services());
    // Values that pictureServices() copies, such as the screen geometry, are those of this moment.
    m_sizeSource = std::make_unique<WrapperSizeSource>(pictureServices(), m_localFiles);
    PhotoSizeGetMgr::setDefaultSource(m_sizeSource.get());
}

bool PvMultiApplication::isQuitBlocked()
{
    return false;
}

void PvMultiApplication::releaseSingleInstance(bool)
{
    // There is no lock if checkRunningInstance() never ran. The argument is ignored.
    if (m_instanceLock)
        m_instanceLock->release();
}

void PvMultiApplication::quit()
{
    // The qualification matters: a plain quit() would call this method again without end.
    QCoreApplication::quit();
}

QObject *PvMultiApplication::controller()
{
    return m_control;
}

PMultiControl *PvMultiApplication::imageControl() const
{
    return m_control;
}

PMultiWindow *PvMultiApplication::multiWindow() const
{
    return m_mainWindow;
}

bool PvMultiApplication::imageNameFilters(QStringList *filters) const
{
    // On false, *filters is left untouched.
    if (!imageFormats())
        return false;
    *filters = imageFormats()->nameFilters();
    return true;
}

MultiWindowAccess *PvMultiApplication::currentMultiWindow() const
{
    return m_mainWindow;
}

QSize PvMultiApplication::mainWindowSize() const
{
    // Read from the saved settings, so it needs no open window.
    return PMultiWindow::savedWindowSize(settings());
}

void PvMultiApplication::onAboutToQuit()
{
    // Given up first, so a newly started process can become the first instance while this one
    // winds down.
    releaseSingleInstance(false);
    // deleteLater() only schedules the deletion, so the controller and the window still exist for
    // the rest of this method.
    if (m_control)
        m_control->deleteLater();
    if (m_mainWindow)
        m_mainWindow->deleteLater();
    // Nothing may reach the window through the base once its deletion is scheduled.
    setMainWindow(nullptr);
    PSorrelIpcClient::instance()->freeIpc();
    // Only marked as stopped here; the destructor deletes it.
    m_pluginManager->setStopped(true);
    // Counterpart of the start event posted in the constructor.
    m_usage->dataCollect().postAppEndEvent(0, 10);
}

void PvMultiApplication::onDelayLoadDebuger()
{
    // The suite's debug console and UI-automation driver do not exist on this system; only the
    // hooks they would read are set.
    if (MultiHelper::isDebuggerEnabled() && m_mainWindow)
        setProperty("__ara_rootwidget__", QVariant::fromValue<QObject *>(m_mainWindow.data()));
    // Set even when the window property above is not.
    qputenv("OVRADRIVER_PORT", "2028");
    setProperty("__ara_appNameForOvraDriver__", QStringLiteral("photo"));
}

void PvMultiApplication::onDcTransCollect(const QString &action, const QString &type, int amount)
{
    // All three values are stored as wide text: an amount of 3 becomes L"3".
    std::map<std::wstring, std::wstring> fields { { L"action", action.toStdWString() },
                                                  { L"type", type.toStdWString() },
                                                  { L"amount", std::to_wstring(amount) } };
    MultiHelper::fillCommonTelemetryFields(L"pcview_album_transmission", fields);
}
