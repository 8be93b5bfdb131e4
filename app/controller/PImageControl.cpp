/*
 * Shared base of the picture controllers: it looks up commands, routes app-list entries and starts
 * plug-in programs. An entry passes from openPluginFunc to one of three virtual launch steps,
 * which do nothing here and are filled in by a subclass. Two concrete starters serve those steps,
 * one through the suite's app manager and one through a launcher process, and both read the same
 * key/value map. Separately, a query to the cloud client and its answering slot form a bounded
 * retry loop. The services passed in are used through references, so they have to outlive the
 * object.
 */
#include "app/controller/PImageControl.h"

#include "app/controller/ControlPeers.h"
#include "app/controller/ProgramStarts.h"
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/core/LogFacade.h"
#include "foundation/core/PCommand.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/settings/PSettings.h"
#include "image/folder/ImageDirectory.h"
#include "image/model/ImageWrapper.h"
#include "platform/suite/KAppMgr.h"

#include <QFileInfo>
#include <QTimer>

namespace {

// Checks the cloud client is asked again after a negative answer.
constexpr int kCloudCheckRetries = 5;
// The codes of the PSD and AI picture formats.
constexpr int kPsdFormat = 11;
constexpr int kAiFormat = 45;

} // namespace

const QString PImageControl::kPluginApp = QStringLiteral("pluginApp");
const QString PImageControl::kInternalApp = QStringLiteral("internalApp");

PImageControl::PImageControl(const ControlServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    // Connected at construction, so a list update that arrives as soon as the plug-in manager is
    // started already has a receiver.
    connect(&m_services.plugins, &PhotoPluginManager::plgApplistUpdated, this,
            &PImageControl::onPlgApplistUpdated);
    connect(&m_services.peers, &ControlPeers::supportFileToCloud, this,
            &PImageControl::onCheckFileToCloudFinished);
}

PImageControl::~PImageControl() = default;

// Walks the whole table, because the hash is keyed by id and not by name. The hash has no defined
// order, so if two commands shared a name, which one is returned would be arbitrary.
PCommand *PImageControl::commandByName(const QString &name) const
{
    // Commands without a name would all answer to an empty one, and an app entry without
    // parameters would then trigger whichever of them the hash yields first.
    if (name.isEmpty())
        return nullptr;
    for (PCommand *command : m_commands) {
        if (command->name() == name)
            return command;
    }
    return nullptr;
}

void PImageControl::connectActions()
{
}

void PImageControl::openAppEntry(PhotoAppInfo, const QString &, const QString &)
{
}

void PImageControl::runTool(int)
{
}

void PImageControl::notifyImageChanged(QSharedPointer<ImageWrapper>)
{
}

// An internal entry carries the name of its command in params, and files plays no part in that
// branch. An entry of any other type is ignored without a message.
void PImageControl::runAppInfoEntry(const PhotoAppInfo &app, const QString &source, const int &,
                                    const QString &files)
{
    if (app.type == kPluginApp) {
        openAppEntry(app, source, files);
        return;
    }
    if (app.type != kInternalApp)
        return;
    if (PCommand *command = commandByName(app.params))
        command->onTriggered(true);
}

// Only sends the question. The answer comes back through the supportFileToCloud signal to
// onCheckFileToCloudFinished, which may schedule this slot again.
void PImageControl::onCheckFileToCloud()
{
    m_services.peers.queryIpcMethodList();
}

void PImageControl::onCheckFileToCloudFinished(bool supported)
{
    if (supported)
        return;
    // The first five negative answers each schedule another query after the configured delay. The
    // sixth finds the count at 5, schedules nothing and sets it back to zero, so that a later
    // query gets a full set of retries again.
    if (m_cloudCheckRetries < kCloudCheckRetries) {
        ++m_cloudCheckRetries;
        QTimer::singleShot(m_services.timings.cloudCheckRetry, this,
                           &PImageControl::onCheckFileToCloud);
        return;
    }
    m_cloudCheckRetries = 0;
}

// The association is looked up only when the thumbnail setting is off; either condition is enough
// for the update.
void PImageControl::onUpdateShellCxtPlugin()
{
    if (m_services.settings.userThumbnailProvider()
        || m_services.peers.isFormatAssociated(kPsdFormat))
        m_services.peers.updateShellContextMenu(QStringLiteral("update"), true);
}

// Asks for the AI codec once the plug-in list is known, if the viewed picture's folder holds such
// a file. The search returns at the first match, so one list update leads to at most one request
// however many AI files there are.
void PImageControl::onPlgApplistUpdated()
{
    if (!m_viewedImage || !m_viewedImage->directory())
        return;
    const QStringList files = m_viewedImage->directory()->files();
    for (const QString &file : files) {
        if (QFileInfo(file).suffix().compare(QLatin1String("ai"), Qt::CaseInsensitive) == 0) {
            m_services.peers.requestCodecPluginUpdate(kAiFormat);
            return;
        }
    }
}

const QString PImageControl::kCadEditAppId = QStringLiteral("cadedit");
const QString PImageControl::kMiniProgramAppId = QStringLiteral("quornminiprogram");
const QString PImageControl::kPictureOnlyAppId = QStringLiteral("quornpictureonly");
const QStringList PImageControl::kDesignServiceAppIds { QStringLiteral("quorndesignsvc01"),
                                                        QStringLiteral("quorndesignsvc02") };

// Time comes from the injected clock when there is one. The test is needed because calling an
// empty std::function throws.
QDateTime PImageControl::now() const
{
    return m_services.clock ? m_services.clock() : QDateTime::currentDateTime();
}

QString PImageControl::launchTag(const QString &source)
{
    return (isRunningInProductExe() ? QStringLiteral("D_photo_") : QStringLiteral("photo_"))
        + source;
}

// The suffix of a path is lowered before the comparison, so the entries of suffixes must be lower
// case themselves. With dwg and dxf, "a.dwg|b.png|c.DXF" becomes "a.dwg|c.DXF". If nothing
// matches, the result is an empty string.
QString PImageControl::keepSuffixes(const QString &files, const QStringList &suffixes)
{
    QStringList kept;
    const QStringList paths = files.split(QLatin1Char('|'));
    for (const QString &path : paths) {
        if (suffixes.contains(QFileInfo(path).suffix().toLower()))
            kept << path;
    }
    return kept.join(QLatin1Char('|'));
}

// The base starts nothing and reports failure; openPluginFunc passes this result on to its caller.
bool PImageControl::launchWithFileLimit(const PhotoAppInfo &, const QString &, const QString &)
{
    return false;
}

bool PImageControl::launchPluginApp(const PhotoAppInfo &, const QString &, const QString &)
{
    return false;
}

bool PImageControl::openCommonPlugin(const PhotoAppInfo &, const QString &, const QString &)
{
    return false;
}

void PImageControl::openAppFunction(PhotoAppInfo, const QString &, const QString &)
{
}

void PImageControl::onLaunchResult(QString, int, QSharedPointer<KAppContext>)
{
}

// Returns true as soon as the entry is found. openAppFunction has no result, so true does not tell
// whether a program started.
bool PImageControl::openBatchTool(int kind)
{
    static const char *const kNames[] = { "Batch Rename",   "Batch Convert", "Batch Rotate",
                                          "Batch Compress", "Batch Resize",  "Batch Watermark" };
    // Kinds count from 1 and the array from 0: kind 4 reads kNames[3], "Batch Compress". The range
    // test keeps other values from indexing outside the array; they are looked up under an empty
    // name.
    const QString name = kind >= 1 && kind <= 6 ? QLatin1String(kNames[kind - 1]) : QString();
    PhotoAppInfo entry;
    if (!m_services.plugins.getAppInfo(name, &entry))
        return false;
    openAppFunction(entry, QStringLiteral("subfunc"), QString());
    const QString null = QStringLiteral("null");
    m_services.peers.reportAppListFunctionClick(
        { QStringLiteral("subfunc"), entry.icon, null, null, null, null, null, null });
    return true;
}

// Picks the launch step and reports how many milliseconds it took to return. That covers the
// start, not the time the started program runs.
bool PImageControl::openPluginFunc(const PhotoAppInfo &app, const QString &source,
                                   const QString &files)
{
    const QDateTime started = now();
    bool result = false;
    // Printing is matched by name before the type is looked at, so it goes through the file limit
    // whatever its type. The design services are plug-in entries too, but are kept away from
    // launchPluginApp and take the common route.
    if (app.name == QLatin1String("PhotoPrint"))
        result = launchWithFileLimit(app, source, files);
    else if (app.type == kPluginApp && !kDesignServiceAppIds.contains(app.pluginName))
        result = launchPluginApp(app, source, files);
    else
        result = openCommonPlugin(app, source, files);
    m_services.peers.reportPluginFramePerf(QStringLiteral("photo"),
                                           QStringLiteral("openPluginFunc"),
                                           QString::number(started.msecsTo(now())), { app.name });
    return result;
}

QString PImageControl::compressToolName() const
{
    KAppMgr *manager = m_services.appManager;
    // The order matters: the manager is tested for null before it is used, and asked for the app
    // only after it reports being initialised and loaded. If any link fails, the single-picture
    // tool is named instead.
    const bool batch = m_services.plugins.getAppInfo(QStringLiteral("Batch PicCompress"), nullptr)
        && manager && manager->isInited() && manager->isLoaded()
        && manager->getApp(QStringLiteral("photobatchcompress"));
    return batch ? QStringLiteral("Batch PicCompress") : QStringLiteral("Pic Compress");
}

QStringList PImageControl::firstItems(const QStringList &list, int n)
{
    if (list.size() <= n)
        return list;
    return list.mid(0, n);
}

// Tries to start the app inside the suite's app manager. On failure it logs, emits
// sigAppStartFailed and returns false, which lets launchPluginApp go on to the launcher process.
// The start and the result are both reported under the method name "zoalite", whatever the
// outcome.
bool PImageControl::startOvraPluginByAppMgr(const QVariantMap &launch)
{
    const QString appId = launch.value(QStringLiteral("appId")).toString();
    const QString source = launch.value(QStringLiteral("src")).toString();
    const QString method = QStringLiteral("zoalite");
    m_services.peers.reportOvraPluginRunStart(appId, source, method);
    KAppMgr *manager = m_services.appManager;
    // Each flag includes the one before it, so loaded implies initialised, and both are false
    // without a manager. The chain below relies on this to name the first stage that is missing,
    // and the failure signal carries both flags.
    const bool initialised = manager && manager->isInited();
    const bool loaded = initialised && manager->isLoaded();
    QString message;
    bool result = false;
    if (!manager) {
        message = QStringLiteral("Get appMgr failed.");
    } else if (!initialised) {
        message = QStringLiteral("AppMgr has not finished init.");
    } else if (!loaded) {
        message = QStringLiteral("AppMgr has not finished loading.");
    } else if (!manager->getApp(appId)) {
        message = QStringLiteral("Get app failed.");
    } else {
        auto context = QSharedPointer<KAppContext>::create();
        context->setParams(appMgrParams(launch));
        context->setSource(launchTag(source));
        context->setRunMode(2);
        KAppRunner *runner = manager->getAppRunner();
        if (!runner)
            message = QStringLiteral("Get appRunner failed.");
        else
            result = runner->run(appId, context, QPointer<QObject>(this), 0);
    }
    // A run that was attempted but refused has set no message, so its text consists of the error
    // code alone, such as " errorCode: 7." for code 7. Without a manager the code is 0.
    if (!result) {
        const int errorCode = manager ? manager->getLastAppErrorCode() : 0;
        message += QStringLiteral(" errorCode: %1.").arg(errorCode);
        logWriteFmt(1, "", 0, "PImageControl::startOvraPluginByAppMgr", "photo",
                    "PImageControl::startOvraPluginByAppMgr: %s, appId: %s, src: %s",
                    qUtf8Printable(message), qUtf8Printable(appId), qUtf8Printable(source),
                    kLogEnd);
        emit sigAppStartFailed(initialised, loaded, errorCode);
    }
    m_services.peers.reportOvraPluginRunResult(appId, source, method, result,
                                               result ? QString() : message);
    return result;
}

// Translates the launch map into the parameters the app receives. Only the keys read here get
// through; other switches that launchPluginApp put into the map are dropped.
QVariantMap PImageControl::appMgrParams(const QVariantMap &launch) const
{
    const QString appId = launch.value(QStringLiteral("appId")).toString();
    QString files = launch.value(QStringLiteral("file")).toString();
    if (appId == kCadEditAppId)
        files = keepSuffixes(files, { QStringLiteral("dwg"), QStringLiteral("dxf") });
    QVariantMap params;
    params.insert(appId == kMiniProgramAppId ? QStringLiteral("miniprogramInputDocumentPath")
                                             : QStringLiteral("file"),
                  files);
    // Action and token are left out altogether when empty, so the app does not receive a key with
    // an empty value.
    const QString action = launch.value(QStringLiteral("action")).toString();
    if (!action.isEmpty())
        params.insert(QStringLiteral("action"), action);
    const QString token = launch.value(QStringLiteral("photo_token")).toString();
    if (!token.isEmpty())
        params.insert(QStringLiteral("photo_token"), token);
    params.insert(QStringLiteral("useskin"), QStringLiteral("photo"));
    return params;
}

// Starts the app through the suite launcher, with the app's own parameters packed into a single
// encoded argument. Without a ProgramStarts object nothing is started, but the attempt is still
// reported, as failed.
bool PImageControl::startOvraPluginByLauncher(const QVariantMap &launch)
{
    const QString source = launch.value(QStringLiteral("src")).toString();
    const QString tag = launchTag(source);
    const QString launcher = suiteLauncherPath();
    const QString appId = launch.value(QStringLiteral("appId")).toString();
    QString files = launch.value(QStringLiteral("file")).toString();
    const QString method = QStringLiteral("zoalaunch");
    m_services.peers.reportOvraPluginRunStart(appId, source, method);
    if (appId == kCadEditAppId)
        files = keepSuffixes(files, { QStringLiteral("dwg"), QStringLiteral("dxf") });
    if (appId == kPictureOnlyAppId)
        files = keepSuffixes(
            files, { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg") });
    // The list sits inside one pair of double quotes for the started app to split; a path with a
    // quote of its own would end that pair early and add switches of its choosing. Such a path
    // stays out of this text; the hand-over token still carries it.
    QStringList quotable;
    for (const QString &path : files.split(QLatin1Char('|'))) {
        if (path.contains(QLatin1Char('"')))
            logWriteFmt(2, "", 0, "PImageControl::startOvraPluginByLauncher", "photo",
                        "path with a quote left out of the file argument[path:%s]",
                        qUtf8Printable(path), kLogEnd);
        else
            quotable << path;
    }
    const QString quotedFiles = quotable.join(QLatin1Char('|'));
    // Taken from the list before paths with quotes are removed. If the mini-program gets a single
    // path and that path has a quote, listed is still true and the argument becomes "/file=" with
    // nothing after it.
    const bool listed = !files.isEmpty();
    QString fileArgument;
    // The mini-program and the picture-only tool get no file argument when their list is empty;
    // other apps get one even then.
    if ((appId != kMiniProgramAppId && appId != kPictureOnlyAppId) || listed)
        fileArgument = QStringLiteral("\"/file=%1\"").arg(quotedFiles);
    QString appParams = fileArgument;
    const QString action = launch.value(QStringLiteral("action")).toString();
    if (!action.isEmpty())
        appParams += QStringLiteral(" /action=") + action;
    const QString token = launch.value(QStringLiteral("photo_token")).toString();
    if (!token.isEmpty())
        appParams += QStringLiteral(" /photo_token=") + token;
    appParams += QStringLiteral(" /useskin=photo");
    // The parameters contain spaces and quotes of their own. Base64 turns them into one unbroken
    // word, so they reach the launcher as a single argument, and encoding from UTF-8 keeps
    // non-Latin path names intact.
    const QStringList arguments {
        QStringLiteral("Run"),
        QStringLiteral("/InstanceId=ZeruVodovIru"),
        QStringLiteral("ovracloudsvrimp.dll"),
        QStringLiteral("/run_app"),
        QStringLiteral("/app_id=") + appId,
        QStringLiteral("/src=") + tag,
        QStringLiteral("/app_params=") + QString::fromLatin1(appParams.toUtf8().toBase64()),
    };
    bool result = false;
    if (m_services.starts) {
        int errorCode = 0;
        result = m_services.starts->createProcess(launcher, arguments, QStringLiteral("/"),
                                                  &errorCode);
        // The detached start is a second attempt with the same program and arguments, and its
        // result replaces the first.
        if (!result) {
            logWriteFmt(2, "", 0, "PImageControl::startOvraPluginByLauncher", "photo",
                        "create process failed", kLogEnd);
            result = m_services.starts->startDetached(launcher, arguments);
        }
    }
    m_services.peers.reportOvraPluginRunResult(appId, source, method, result, QString());
    return result;
}
