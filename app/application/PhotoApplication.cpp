/*
 * Sets up, serves and tears down what the browser's windows share. The constructor registers the
 * object as style and tile host and loads resources and settings; initApplication() must follow to
 * install the style, start the decoder runtime and create the format registry. The option table,
 * resource loader, cloud proxy and skin folders come into being at first use. Quitting, a session
 * commit and a termination request all lead to recordCleanExit(), where an atomic flag lets only
 * the first one count.
 */
#include "app/application/PhotoApplication.h"

#include "app/application/DecoderRuntime.h"
#include "app/application/PCloudSvrProxyImpl.h"
#include "foundation/core/FunctionTraceScope.h"
#include "foundation/core/PhotoLog.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PluginSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/KAccountSdkProxy.h"
#include "platform/suite/KPrivilegeResource.h"
#include "platform/suite/PluginFolders.h"
#include "platform/suite/UiLanguages.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "system/association/AssociationCheck.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QTranslator>
#include <QWidget>
#include <algorithm>

// Q_INIT_RESOURCE names a function of the global namespace, so it cannot live in a namespace.
static void initApplicationResources()
{
    Q_INIT_RESOURCE(application);
}

namespace {

// The remote configuration service's resource code of the start-up position.
const QString kStartConfigCode = QStringLiteral("phst0601");
const QString kAppUserModelId = QStringLiteral("Talmere.Vedevu.Photo.Viewer");
const QString kIconDataFile = QStringLiteral("lumigrid_icons_svg.data");
const QString kPluginName = QStringLiteral("photo");
const QString kStartPosition = QStringLiteral("photo_start");
const QString kAccountApp = QStringLiteral("commonweb");
const QString kLastRequestKey = QStringLiteral("tm");
const QString kHitKey = QStringLiteral("inglhmd");
const QString kExceptExitKey = QStringLiteral("cstr_ExceptExit");
// In seconds, to match the epoch seconds it is added to.
constexpr qint64 kStartConfigInterval = 86400;
constexpr double kScaleLimit = 1.99;

PhotoStyle *photoStyle()
{
    // Null until setupStyle() has run or when another style is installed, so callers test the
    // result.
    return qobject_cast<PhotoStyle *>(QApplication::style());
}

QString joined(const QString &first, const QString &second)
{
    return first + QDir::separator() + second;
}

// The folder below base, created when missing. Empty, and nothing created, without a base: the
// folder would otherwise land below the file system's root.
QString folderBelow(const QString &base, const QStringList &parts)
{
    if (base.isEmpty())
        return QString();
    // Base "/data" with the parts "corebin" and "photo" gives "/data/corebin/photo".
    QString path = base;
    for (const QString &part : parts)
        path = joined(path, part);
    if (!QDir(path).exists())
        QDir().mkpath(path);
    return path;
}

// The mui folders of a plug-in: beside the program's own module, then in the plug-in's folder
// of the install tree when it has one.
QStringList pluginMuiFolders(const QString &pluginName)
{
    const QString module = moduleDir();
    if (module.isEmpty())
        return {};
    // The order matters: registerLanguageFiles() prefers the first folder and uses the second only
    // for files missing there.
    QStringList folders { joined(module, QStringLiteral("mui")) };
    const QString addons = suiteAddonsDir();
    const QString plugin
        = addons.isEmpty() ? QString() : platform::installedPluginFolder(addons, pluginName);
    if (!plugin.isEmpty())
        folders << joined(plugin, QStringLiteral("mui"));
    return folders;
}

// For every UI language: the file below the first folder, else below the second; each one
// that exists is registered (or unregistered) as a resource bundle.
void registerLanguageFiles(const QStringList &folders, const QString &fileName, bool doRegister)
{
    const QStringList languages = uiLanguages();
    if (languages.isEmpty() || folders.isEmpty())
        return;
    for (const QString &language : languages) {
        QString path
            = QDir::cleanPath(QStringLiteral("%1/%2/%3").arg(folders.first(), language, fileName));
        // Without a second folder there is nothing else to try: the bare language path would
        // name a file below the file system's root.
        if (!QFile::exists(path) && folders.size() > 1)
            path = QDir::cleanPath(
                QStringLiteral("%1/%2/%3").arg(folders.at(1), language, fileName));
        if (!QFile::exists(path))
            continue;
        // Unregistering repeats the search made when registering, because a bundle is released by
        // the same path it was registered under.
        if (doRegister)
            QResource::registerResource(path, QString());
        else
            QResource::unregisterResource(path, QString());
    }
}

// Values of a logged-in user live in a settings group named by the user id, the others outside any
// group. setUserValue() must choose in the same way, or stored values would not be found again.
QVariant userValue(const PluginSettings &settings, const QString &userId, const QString &key)
{
    return userId.isEmpty() ? settings.value(key) : settings.groupValue(userId, key);
}

void setUserValue(PluginSettings &settings, const QString &userId, const QString &key,
                  const QVariant &value)
{
    if (userId.isEmpty())
        settings.setValue(key, value);
    else
        settings.setGroupValue(userId, key, value);
}

} // namespace

PhotoApplication::PhotoApplication(int &argc, char **argv)
    : skin::KSApplication(argc, argv, QStringLiteral("photo"), QStringLiteral("Vedevu"), QString(),
                          0)
{
    PHOTO_TRACE_FUNCTION();
    PhotoStyleHost::setCurrent(this);
    SkinTileHost::setCurrent(this);
    // A virtual call from a constructor stays in this class: an override in a derived class is not
    // reached here.
    loadResources();
    m_settings = new PSettings(this);
    QGuiApplication::setDesktopFileName(kAppUserModelId);
    m_relaunchCommandPath = QDir::toNativeSeparators(suiteLauncherPath());
    m_relaunchArguments = QStringLiteral("/ovracloudlaunch /run_app \"/app_id=photo\" "
                                         "\"/app_params=\" /src=photo_public_shortcut");
    m_relaunchIconPath = QDir::fromNativeSeparators(ownModulePath());
    // A session commit only records the clean exit; the window is closed in
    // onTerminationRequested().
    connect(this, &QGuiApplication::commitDataRequest, this, [this] { onSessionEnd(); });
    connect(this, &KCoreApplication::terminationRequested, this,
            &PhotoApplication::onTerminationRequested);
}

PhotoApplication::~PhotoApplication()
{
    // The settings are still alive here, as this body does not delete them.
    m_settings->setSurveyCloseInfo(closeRecord());
    removeTranslator(m_translator);
    delete m_translator;
    // Without a start there is no token to give back, so the shutdown is skipped.
    if (m_gdiplusStarted)
        DecoderRuntime::shutdown(m_gdiplusToken);
    delete m_imageFormats;
    delete m_resourceLoader;
    m_resourceLoader = nullptr;
    registerPluginIconData(kPluginName, kIconDataFile, false);
    // The host pointer is cleared only while it still names this object, so a host set later stays
    // in place.
    if (PhotoStyleHost::current() == this)
        PhotoStyleHost::setCurrent(nullptr);
    if (SkinTileHost::current() == this)
        SkinTileHost::setCurrent(nullptr);
}

void PhotoApplication::loadResources()
{
    initApplicationResources();
    registerPluginIconData(kPluginName, kIconDataFile, true);
    QResource::registerResource(muiResourcePath(QStringLiteral("lumigrid.rcc")), QString());
    m_translator = new QTranslator;
    // Installed even when the file is missing: the texts then stay in the source language.
    m_translator->load(muiResourcePath(QStringLiteral("photolumigrid.qm")), QString(), QString(),
                       QString());
    installTranslator(m_translator);
}

void PhotoApplication::registerPluginIconData(const QString &pluginName, const QString &fileName,
                                              bool doRegister)
{
    registerLanguageFiles(pluginMuiFolders(pluginName), fileName, doRegister);
}

void PhotoApplication::loadAppListResources(const QString &appListFolder)
{
    // The icon bundle is looked for in the language folder directly below appListFolder, while
    // default.rcc and the translation lie below its mui folder. With one folder in the list there
    // is no fallback.
    registerLanguageFiles({ appListFolder }, QStringLiteral("icons_svg.data"), true);
    const QString language = uiLanguages().value(0);
    const QString muiFolder = joined(appListFolder, QStringLiteral("mui"));
    QResource::registerResource(joined(muiFolder, QStringLiteral("default.rcc")));
    // A new app list replaces the previous list's texts instead of stacking a second translator.
    if (m_appListTranslator) {
        removeTranslator(m_appListTranslator);
        delete m_appListTranslator;
    }
    m_appListTranslator = new QTranslator;
    m_appListTranslator->load(
        joined(joined(muiFolder, language), QStringLiteral("photoapplist.qm")));
    installTranslator(m_appListTranslator);
}

void PhotoApplication::initApplication()
{
    setupStyle();
    startIconPreload();
    // The run time in the closing record counts from here, not from the constructor.
    m_runTimer.start();
    // UniqueConnection keeps a repeated initApplication() from connecting onQuit() twice.
    connect(this, &QCoreApplication::aboutToQuit, this, &PhotoApplication::onQuit,
            Qt::UniqueConnection);
    ensureGdiplus();
    if (!m_imageFormats)
        m_imageFormats = new ImageFormats();
    setWindowIcon(QIcon(QStringLiteral(":/application/photo-viewer.svg")));
    requestStartConfig();
}

QObject *PhotoApplication::controller()
{
    return nullptr;
}

bool PhotoApplication::isInsideHost()
{
    return false;
}

QString PhotoApplication::startSource()
{
    return QStringLiteral("others");
}

QString PhotoApplication::productDisplayName()
{
    return tr("Ovra Photo");
}

QString PhotoApplication::appUserModelId()
{
    return kAppUserModelId;
}

int PhotoApplication::relaunchIconIndex()
{
    return 0;
}

void PhotoApplication::setupStyle()
{
    auto *style = new PhotoStyle(this, QApplication::style());
    // The skin is loaded before the style is installed, so widgets are first polished with the
    // saved skin. setStyle() then takes ownership of the style.
    style->loadSkinFolder(m_settings->skin());
    QApplication::setStyle(style);
}

void PhotoApplication::startIconPreload()
{
    // Does nothing unless skinResourceLoader() has already created the loader; a preload request
    // does not create it.
    if (m_resourceLoader)
        m_resourceLoader->createResourcePreload();
}

bool PhotoApplication::changeSkin(const QString &skinName)
{
    PhotoStyle *style = photoStyle();
    // Windows are told of a new skin only after it has loaded; on failure the caller gets false
    // and no notice goes out.
    if (!style || !style->loadSkinFolder(skinName))
        return false;
    sendSkinChanged();
    return true;
}

bool PhotoApplication::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    // The session's end arrives as commitDataRequest or SIGTERM, not as a native message.
    return skin::KSApplication::nativeEventFilter(eventType, message, result);
}

KCloudSvrProxy *PhotoApplication::cloudService()
{
    if (!m_cloudProxy)
        m_cloudProxy = new PCloudSvrProxyImpl(this);
    return m_cloudProxy;
}

void PhotoApplication::setAppUserModel(QWidget *window)
{
    PHOTO_TRACE_FUNCTION();
    // The window's desktop identity is the process's: the shell matches windows to the desktop
    // entry of that name, which carries the relaunch command, the name and the icon.
    if (!window || m_appUserModelId.isEmpty())
        return;
    // Until setAppUserModelId() supplies an id, the desktop name set in the constructor stays in
    // force.
    QGuiApplication::setDesktopFileName(m_appUserModelId);
}

QString PhotoApplication::loadedSkinName() const
{
    const PhotoStyle *style = photoStyle();
    return style ? style->skinName() : QString();
}

PhotoOptionRoot *PhotoApplication::skinTable()
{
    if (!m_optionRoot)
        m_optionRoot = new PhotoOptionRoot(this);
    return m_optionRoot;
}

PhotoSkinResourceLoader *PhotoApplication::skinResourceLoader()
{
    // The language is read once, at creation: a later change of the UI language does not reach an
    // existing loader.
    if (!m_resourceLoader)
        m_resourceLoader = new PhotoSkinResourceLoader(uiLanguages().value(0), kScaleLimit);
    return m_resourceLoader;
}

QString PhotoApplication::skinsFolderPath(int kind)
{
    if (kind == 1) {
        // An empty string means not resolved yet. If no base folder is known the result stays
        // empty, and the next call tries again. With "/home/u/.local/share" as data location, the
        // user folder becomes "/home/u/.local/share/talmere/corebin/photo/skins".
        if (m_userSkinsFolder.isEmpty()) {
            if (m_userPhotoFolder.isEmpty()) {
                m_userPhotoFolder = folderBelow(
                    makerAppDataDir(), { QStringLiteral("corebin"), QStringLiteral("photo") });
            }
            m_userSkinsFolder = folderBelow(m_userPhotoFolder, { QStringLiteral("skins") });
        }
        return m_userSkinsFolder;
    }
    if (m_programSkinsFolder.isEmpty())
        m_programSkinsFolder = folderBelow(moduleDir(), { QStringLiteral("skins") });
    return m_programSkinsFolder;
}

QPixmap PhotoApplication::skinPixmap(const QString &name)
{
    PhotoStyle *style = photoStyle();
    if (!style || !style->resourceLoader())
        return QPixmap();
    return style->resourceLoader()->pixmap(name);
}

QStringList PhotoApplication::formatSuffixes(int formatCode)
{
    // Before initApplication() there is no registry; that case and an unknown code both give an
    // empty list.
    const ImageFormat *format
        = m_imageFormats ? m_imageFormats->formatForCode(formatCode) : nullptr;
    return format ? format->suffixes : QStringList();
}

bool PhotoApplication::isExtensionAssociated(const QString &extension)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::isExtensionAssociated(extension);
}

QIcon PhotoApplication::skinIcon(const QString &name, const QSize &size, const int &mode,
                                 const QString &colourKey)
{
    PhotoStyle *style = photoStyle();
    if (!style || !style->resourceLoader())
        return QIcon();
    return style->resourceLoader()->getIconPool(name, size, IconStyle(mode), colourKey);
}

QIcon PhotoApplication::skinPrimaryIcon(const QString &name, const QSize &size, const int &mode)
{
    PhotoStyle *style = photoStyle();
    if (!style || !style->resourceLoader())
        return QIcon();
    // The pooled entry is dropped first, so that the request below is not answered with an icon
    // stored earlier under this name.
    style->resourceLoader()->removeFromIconPool(name);
    return skinIcon(name, size, mode, QStringLiteral("zq-icon-primary"));
}

void PhotoApplication::ensureGdiplus()
{
    // Threads arriving during the first start wait until it has finished, so the runtime is ready
    // for each caller on return. The flag is set after the token, so a destructor that sees it
    // also finds the token.
    std::call_once(m_gdiplusOnce, [this] {
        m_gdiplusToken = DecoderRuntime::start();
        m_gdiplusStarted = true;
    });
}

void PhotoApplication::restartCloseTimer()
{
    m_closeTimer.restart();
}

void PhotoApplication::onQuit()
{
    recordCleanExit();
}

void PhotoApplication::recordCleanExit()
{
    // exchange() returns the previous value: the first caller gets false and goes on, later ones
    // leave. A session end followed by aboutToQuit therefore counts once.
    if (m_cleanExitRecorded.exchange(true))
        return;
    PluginSettings settings;
    const int count = settings.value(kExceptExitKey, 0).toInt();
    // A count of 3 becomes 2 and 1 becomes 0; 0 is first raised to 1 and so stays 0.
    settings.setValue(kExceptExitKey, std::max(count, 1) - 1);
}

void PhotoApplication::onSessionEnd()
{
    recordCleanExit();
}

void PhotoApplication::onTerminationRequested()
{
    photoLog(2, "PhotoApplication::onTerminationRequested", "photo",
             "session end, closing[window:%d]", m_mainWindow ? 1 : 0);
    // Recorded before closing, so the count is right even if the process ends before aboutToQuit
    // is emitted.
    onSessionEnd();
    if (m_mainWindow)
        m_mainWindow->close();
    else
        quit();
}

QString PhotoApplication::startConfigUserId() const
{
    const Ledgergate::KAccountSdkProxy *sdk = getAccountSDK();
    const Ledgergate::IAccount *account = sdk ? sdk->getAccount(kAccountApp) : nullptr;
    // A missing SDK, a missing account and a logged-out one all give an empty id, which selects
    // the ungrouped settings.
    return account && account->isLogined() ? account->userId() : QString();
}

void PhotoApplication::requestStartConfig()
{
    if (!getAccountSDK())
        return;
    const QString userId = startConfigUserId();
    const qint64 last = userValue(PluginSettings(), userId, kLastRequestKey).toLongLong();
    // Zero means no request is on record. With last at 1000000, a request is due from 1086401 on;
    // at exactly 1086400 it is still too early.
    const bool due = last == 0 || last + kStartConfigInterval < QDateTime::currentSecsSinceEpoch();
    if (!due)
        return;
    // The request time is not stored here but in the reply, so a request that gets no answer does
    // not use up the interval.
    KPrivilegeResource::getAugurConfigAsync(
        kStartConfigCode, kStartPosition, this,
        [this](AugurStatus status, const QList<QJsonObject> &configs) {
            onStartConfigReply(status, configs);
        },
        false, 0, QVariantMap(), true);
}

void PhotoApplication::onStartConfigReply(AugurStatus status, const QList<QJsonObject> &configs)
{
    if (!getAccountSDK())
        return;
    // The user is looked up again, so the values go to the account that is logged in when the
    // reply arrives.
    const QString userId = startConfigUserId();
    PluginSettings settings;
    // A successful reply without entries leaves the stored hit value as it is.
    if (status == AugurOk && !configs.isEmpty()) {
        // Only a non-empty JSON string counts as a hit: toString() gives an empty text for a
        // missing value or a number, which is stored as "0".
        const bool hit = !configs.first().value(QStringLiteral("hit")).toString().isEmpty();
        setUserValue(settings, userId, kHitKey, hit ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (status != AugurOk) {
        photoLog(2, "PhotoApplication::onStartConfigReply", "photo",
                 "start config failed[status:%d]", int(status));
    }
    // Stored after failures too, so a failing service is not asked again before the interval has
    // passed.
    setUserValue(settings, userId, kLastRequestKey, QDateTime::currentSecsSinceEpoch());
}

QString PhotoApplication::closeRecord() const
{
    // Fields are milliseconds since the close timer was last restarted, milliseconds since
    // initApplication(), and the close count. A 5000 ms run whose close timer never started and
    // whose count is 0 gives "null,5000,0".
    const QString sinceClose
        = m_closeTimer.isValid() ? QString::number(m_closeTimer.elapsed()) : QStringLiteral("null");
    const qint64 sinceStart = m_runTimer.isValid() ? m_runTimer.elapsed() : 0;
    return QStringLiteral("%1,%2,%3").arg(sinceClose).arg(sinceStart).arg(m_closeCount);
}
