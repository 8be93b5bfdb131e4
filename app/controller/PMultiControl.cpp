/*
 * Controller of the multi-picture window: it turns shortcuts, commands and app entries into host
 * actions or started programs, working on the host's current selection. The command table is
 * filled during construction, and shortcuts and check states depend on it. Slower start-up work
 * waits for onDelayInit, which also starts a timer that picks up file lists handed over through a
 * settings token. Plug-in entries run through openAppFunction and the base's openPluginFunc back
 * into the launch steps here. Many actions share one cached picture, which refreshCurrentImage
 * brings in line with the selection.
 */
#include "app/controller/PMultiControl.h"

#include "actions/info/PvPicInfoWidget.h"
#include "app/controller/ControlHost.h"
#include "app/controller/ControlPeers.h"
#include "app/controller/PhotoToolAddOn.h"
#include "app/controller/PhotoToolRequest.h"
#include "app/controller/PhotoToolResult.h"
#include "app/controller/ProgramStarts.h"
#include "app/handover/PvIpcCExchange.h"
#include "app/plugins/PhotoPluginManager.h"
#include "browser/recent/PvRecentlyFilesList.h"
#include "foundation/core/LogFacade.h"
#include "foundation/core/PCommand.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PictureFileHelpers.h"
#include "image/model/ImageWrapper.h"
#include "platform/suite/SuiteFileName.h"
#include "skin/widgets/PMultiShortcut.h"
#include "skin/widgets/PShortcut.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

// Named because several methods use these two ids to keep the commands in step with the details
// dialog; the other ids appear as plain numbers.
constexpr int kCmdDetails = 5;
constexpr int kCmdCloseDetails = 6;
// The login source of a start through the browser.
constexpr int kBrowserLoginSource = 1;

} // namespace

// The poll timer is only set up here and starts in onDelayInit. connectActions is virtual, but a
// call from a constructor runs this class's version, so an override in a further subclass would
// not be reached from here.
PMultiControl::PMultiControl(const ControlServices &services, QObject *parent)
    : PImageControl(services, parent)
{
    m_handOver.setReleaseDelay(services.timings.handOverRelease);
    m_tokenPoll.setInterval(services.timings.tokenPoll);
    connect(&m_tokenPoll, &QTimer::timeout, this, &PMultiControl::addTokenQuareyEvent);
    connectActions();
}

PMultiControl::~PMultiControl()
{
    delete m_detailsDialog;
}

// Creates a command, enters it in the table under its id and connects it to its slot. Ids must be
// unique, since inserting one twice replaces the earlier entry. Untouched leaves the enabled state
// as PCommand's constructor set it.
void PMultiControl::addCommand(int id, void (PMultiControl::*slot)(bool), InitialState state)
{
    auto *command = new PCommand(this, id);
    m_commands.insert(id, command);
    connect(command, &PCommand::triggered, this, slot);
    if (state != InitialState::Untouched)
        command->setEnabled(state == InitialState::Enabled);
}

void PMultiControl::connectActions()
{
    using S = InitialState;
    addCommand(kCmdDetails, &PMultiControl::triggerDetails, S::Enabled);
    // The check mark of this command is the record of whether the details are open: triggerDetails
    // reads it to choose between creating the dialog and refreshing it.
    m_commands.value(kCmdDetails)->setChecked(false);
    addCommand(kCmdCloseDetails, &PMultiControl::triggerCloseDetails, S::Disabled);
    addCommand(13, &PMultiControl::triggerDelete, S::Untouched);
    addCommand(17, &PMultiControl::triggerCopy, S::Untouched);
    addCommand(18, &PMultiControl::triggerExploreTo, S::Enabled);
    addCommand(20, &PMultiControl::triggerSetWallpaperCenter, S::Enabled);
    addCommand(21, &PMultiControl::triggerSetWallpaperTile, S::Enabled);
    addCommand(22, &PMultiControl::triggerSetWallpaperStretch, S::Enabled);
    addCommand(23, &PMultiControl::triggerSetWallpaperKeepAspect, S::Enabled);
    addCommand(24, &PMultiControl::triggerSetWallpaperCropToFit, S::Enabled);
    addCommand(1, &PMultiControl::triggerOpenFile, S::Enabled);
    addCommand(65, &PMultiControl::triggerPCmdSetDefault, S::Enabled);
    addCommand(27, &PMultiControl::triggerSaveAs, S::Untouched);
    addCommand(48, &PMultiControl::triggerOpenImagePath, S::Enabled);
    addCommand(77, &PMultiControl::triggerRename, S::Enabled);
    addCommand(56, &PMultiControl::triggerPicConvert, S::Enabled);
    addCommand(57, &PMultiControl::triggerPicReduce, S::Enabled);
    addCommand(60, &PMultiControl::triggerPicAppCenter, S::Enabled);
    addCommand(83, &PMultiControl::triggerDesktopShortCut, S::Enabled);
}

// The commands are fetched from the table by id, so connectActions must have run before. The
// numbers in the first list are those runTool accepts: 0 to 4 for the standard editing keys and 6
// to 12 for the tools.
void PMultiControl::createShortcuts(QWidget *view)
{
    if (!view)
        return;
    const std::pair<QKeySequence, int> tools[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_E), 6 },
        { QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M), 7 },
        { QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), 8 },
        { QKeySequence(Qt::Key_F3), 9 },
        { QKeySequence(Qt::Key_F2), 10 },
        { QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), 11 },
        { QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), 12 },
        { QKeySequence(QKeySequence::Copy), 0 },
        { QKeySequence(QKeySequence::Paste), 1 },
        { QKeySequence(QKeySequence::Cut), 2 },
        { QKeySequence(QKeySequence::Save), 3 },
        { QKeySequence(QKeySequence::Delete), 4 },
    };
    for (const auto &[key, tool] : tools)
        new PMultiShortcut(key, view, Qt::WindowShortcut, this, tool);
    const std::pair<QKeySequence, int> commands[] = {
        { QKeySequence(Qt::Key_L), 48 },
        { QKeySequence(Qt::Key_I), kCmdDetails },
        { QKeySequence(Qt::CTRL | Qt::Key_I), kCmdDetails },
        { QKeySequence(Qt::CTRL | Qt::Key_Y), 60 },
    };
    for (const auto &[key, id] : commands)
        new PShortcut(key, view, Qt::WindowShortcut, m_commands.value(id));
}

// Start-up work that can wait until the window exists. The flag is set before anything else, so a
// second call returns at once and cannot start the timers or services twice.
void PMultiControl::onDelayInit()
{
    if (m_delayInitDone)
        return;
    m_delayInitDone = true;
    if (m_services.peers.isCloudClientRunning()) {
        m_services.peers.queryIpcMethodList();
    } else {
        // A client that was just launched needs time before it can answer, so the first query is
        // delayed. From there on the base's retry loop takes over.
        m_services.peers.startCloudClient();
        QTimer::singleShot(m_services.timings.cloudCheckAfterStart, this,
                           &PImageControl::onCheckFileToCloud);
    }
    emit viewDelayInit();
    QTimer::singleShot(m_services.timings.shellExtensionCheck, this,
                       &PImageControl::onUpdateShellCxtPlugin);
    m_services.peers.setLoginSource(kBrowserLoginSource);
    m_services.peers.connectAccountSdk();
    m_services.plugins.start(0);
    // Called for its side effect: it makes the list now instead of at its first use.
    recentFilesList();
    m_tokenPoll.start();
    emit signalStartAnimation();
    emit signalFMPCompleted();
}

// Created on the first call and then reused, so callers share one list.
PvRecentlyFilesList *PMultiControl::recentFilesList()
{
    if (!m_recentFiles)
        m_recentFiles
            = new PvRecentlyFilesList(this, m_services.recentDataFolder, m_dayClock, this);
    return m_recentFiles;
}

// Runs at every tick of the poll timer. An empty token, or the one handled last, ends the call
// before any hand-over is read.
void PMultiControl::addTokenQuareyEvent()
{
    const QString token = m_services.settings.token();
    if (token.isEmpty() || token == m_lastToken)
        return;
    // Remembered before the read, so an unreadable hand-over is tried and logged once and not at
    // every tick. Only the latest token is kept: after A and then B, A would be read again.
    m_lastToken = token;
    PvIpcCExchange reader;
    QString pathList;
    if (!reader.readToken(token, &pathList)) {
        logWriteFmt(2, "", 0, "PMultiControl::addTokenQuareyEvent", "photo",
                    "hand-over not readable", kLogEnd);
        return;
    }
    const QStringList pictures = pictureFilesOf(pathList);
    if (!pictures.isEmpty())
        emit updatePhotoByToken(pictures.join(QLatin1Char('|')));
}

// Reduces a handed-over list to absolute paths of existing regular files with a picture suffix.
// From "/p/x/../a.png||b.png" the empty part is skipped, the relative b.png is dropped, and
// "/p/a.png" remains if that file exists. Without a suffix predicate the result is empty.
QStringList PMultiControl::pictureFilesOf(const QString &pathList) const
{
    QStringList pictures;
    const QStringList paths = pathList.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const bool picture
            = m_services.isPictureSuffix && m_services.isPictureSuffix(info.suffix().toLower());
        // isFile() follows a link to its target, which must itself be a regular file.
        if (QDir::isAbsolutePath(path) && info.isFile() && picture)
            pictures << QDir::cleanPath(path);
    }
    return pictures;
}

// A details dialog that refuses to close stops the whole close. The single-instance hold is
// released only after that, so a window that stays open keeps it.
bool PMultiControl::closeWindow()
{
    if (m_detailsDialog && !m_detailsDialog->close())
        return false;
    m_services.host.releaseSingleInstance(false);
    return true;
}

// Relies on connectActions having entered the command, as the looked-up pointer is used without a
// test.
bool PMultiControl::clearCommandCheck()
{
    m_commands.value(kCmdDetails)->setChecked(false);
    return true;
}

// Brings m_current in line with the first selected file and returns a reference to that member,
// not a copy. A later call can therefore change what an earlier caller's reference shows; take a
// copy to hold on to a picture. The result is null while an album is open or nothing is selected.
const QSharedPointer<ImageWrapper> &PMultiControl::refreshCurrentImage()
{
    const QStringList selected = m_services.host.selectedFiles();
    if (m_services.host.currentAlbumId() >= 0 || selected.isEmpty()) {
        m_current.reset();
        return m_current;
    }
    const QString path = QDir::toNativeSeparators(selected.first());
    // Both sides are compared with native separators, so "C:/a.png" and "C:\a.png" count as the
    // same file. An unchanged path keeps the existing picture and avoids decoding it again.
    if (!m_current || QDir::toNativeSeparators(m_current->filePath()) != path)
        m_current = m_services.makePicture ? m_services.makePicture(selected.first())
                                           : QSharedPointer<ImageWrapper>();
    return m_current;
}

// The signal goes out even for a null picture; only the refresh of the information window needs a
// path.
void PMultiControl::notifyImageChanged(QSharedPointer<ImageWrapper> image)
{
    emit imageinfoChanged(image, ImageChangeType(0));
    // An open information window shows the picture under its new name.
    if (image)
        refreshPicInfo(image->filePath());
}

// Reports on the cached picture without refreshing it, so it can lag behind the selection until
// refreshCurrentImage runs.
int PMultiControl::pictureState() const
{
    return m_current ? m_current->loadState() : ImageWrapper::NotLoaded;
}

QString PMultiControl::fileListText() const
{
    return m_services.host.selectedFiles().join(QLatin1Char('|'));
}

// value(0) gives an empty string for an empty selection, where first() would be invalid.
QString PMultiControl::selectedImagePath() const
{
    return m_services.host.selectedFiles().value(0);
}

// Empty parts are skipped so that an empty text gives an empty list and not a list with one empty
// path.
void PMultiControl::launchAppEntry(const PhotoAppInfo &entry, const QString &tag,
                                   const QString &files)
{
    launchApp(entry, tag, files.split(QLatin1Char('|'), Qt::SkipEmptyParts), 0);
}

// Entry point for the numbers assigned in createShortcuts. The host carries out 0 to 4 itself, 6
// to 12 select a tool by name, and other numbers do nothing.
void PMultiControl::runTool(int tool)
{
    if (!m_services.host.mainWindow())
        return;
    if (tool >= 0 && tool <= 4) {
        m_services.host.runShortcutAction(tool);
        return;
    }
    static const std::pair<const char *, const char *> kTools[] = {
        { "Crop", "Crop" },
        { "Pic Resize2", "Batch Resize" },
        { "Batch PicCompress", "Batch Compress" },
        { "Convert Format", "Batch Convert" },
        { "Rename", "Batch Rename" },
        { "Pic to Txt", "Pic to Txt" },
        { "Pic to Pdf", "Pic to Pdf" },
    };
    if (tool < 6 || tool > 12)
        return;
    // The first name of a pair serves one picture or none, the second several. Tool 7 reads
    // kTools[1], so two selected files give "Batch Resize" and a single one gives "Pic Resize2".
    const bool several = m_services.host.selectedFiles().size() > 1;
    const auto &names = kTools[tool - 6];
    const QString name = QLatin1String(several ? names.second : names.first);
    const QString null = QStringLiteral("null");
    // Renaming one picture uses the host's dialog and needs no plug-in entry, but it is not
    // offered inside an album. With several files the name is "Batch Rename", which takes the
    // lookup below.
    if (name == QLatin1String("Rename")) {
        if (m_services.host.currentAlbumId() >= 0)
            return;
        openRename();
        m_services.peers.reportAppListFunctionClick({ QStringLiteral("shortcut"),
                                                      QStringLiteral("rename"), null, null, null,
                                                      null, null, null });
        return;
    }
    PhotoAppInfo entry;
    if (!m_services.plugins.getAppInfo(name, &entry))
        return;
    m_services.host.openWithTool(name, QStringLiteral("album_keyboard"));
    m_services.peers.reportAppListFunctionClick(
        { QStringLiteral("shortcut"), entry.icon, null, null, null, null, null, null });
}

// Does nothing inside an album or without a selection, because the refreshed picture is null then.
void PMultiControl::openRename()
{
    const QSharedPointer<ImageWrapper> &picture = refreshCurrentImage();
    if (picture)
        m_services.host.openRenameDialog(picture);
}

void PMultiControl::openPicture(const QString &path)
{
    launchPhotoTool(QStringLiteral("photo"), path, QString());
}

QString PMultiControl::launchTime() const
{
    return now().time().toString(QStringLiteral("HH:mm:ss"));
}

// Starts the photo tools on one file as a detached process. A file given as a bare positive number
// is treated as having no local path and is turned away. An empty file is not, so callers have to
// check for that first.
void PMultiControl::launchPhotoTool(const QString &module, const QString &file,
                                    const QString &savePath)
{
    if (MultiHelper::isPositiveNumber(file) || !m_services.starts)
        return;
    const QStringList arguments { QStringLiteral("/photo"),
                                  QStringLiteral("-src=photo_multi"),
                                  QStringLiteral("-module=") + module,
                                  QStringLiteral("-time=") + launchTime(),
                                  QStringLiteral("/save_path=") + savePath,
                                  file };
    m_services.starts->startDetached(pixgateLauncherPath(), arguments);
}

// A plug-in entry gets its files as joined text, while an internal command takes no arguments and
// has to receive them another way.
void PMultiControl::launchApp(const PhotoAppInfo &entry, const QString &source,
                              const QStringList &files, const int &)
{
    if (entry.type == kPluginApp) {
        openAppFunction(entry, source, files.join(QLatin1Char('|')));
        return;
    }
    if (entry.type != kInternalApp)
        return;
    PCommand *command = commandByName(entry.params);
    if (!command)
        return;
    // The files travel as a property on the command, which filesFromSender reads while the slot
    // runs. This depends on the slot running inside onTriggered; a queued connection would find
    // the property gone. Setting an invalid QVariant removes it again, so the next plain trigger
    // falls back to the selection.
    command->setProperty("files", files);
    command->onTriggered(true);
    command->setProperty("files", QVariant());
}

// sender() is set only while a slot runs because of a signal. On a direct call the list is empty
// and the caller uses the selection.
QStringList PMultiControl::filesFromSender() const
{
    auto *command = qobject_cast<PCommand *>(sender());
    return command ? command->property("files").toStringList() : QStringList();
}

// Files attached to the triggering command win over the selection. If the first attached entry is
// a number, the result is empty; the selection is not tried instead.
QString PMultiControl::firstSelectedLocalFile() const
{
    QString first = filesFromSender().value(0);
    if (first.isEmpty())
        first = m_services.host.selectedFiles().value(0);
    return MultiHelper::isPositiveNumber(first) ? QString() : first;
}

// The fallback is the cached picture as it stands; the selection is not read again here.
QString PMultiControl::filesOrCurrent(const QString &files) const
{
    if (!files.isEmpty())
        return files;
    return m_current ? m_current->filePath() : QString();
}

void PMultiControl::openAppEntry(PhotoAppInfo app, const QString &source, const QString &files)
{
    openAppFunction(app, source, files);
}

// Takes the entry by value because the lookup below writes the plug-in manager's data for that
// name into it. The type and plug-in name are tested before this, on what the caller passed.
void PMultiControl::openAppFunction(PhotoAppInfo app, const QString &source, const QString &files)
{
    if (app.type != kPluginApp || app.pluginName.isEmpty())
        return;
    m_services.plugins.getAppInfo(app.name, &app);
    // Printing without the print plug-in installed and without a connection is handed to the host.
    // That path prints the currently selected picture and does not use files. With either the
    // plug-in or a connection, the normal plug-in route is taken.
    if (app.name == QLatin1String("PhotoPrint")
        && m_services.plugins.pluginDllPath(QStringLiteral("photoprintapp")).isEmpty()
        && !m_services.host.isInternetConnected()) {
        const QSharedPointer<ImageWrapper> &picture = refreshCurrentImage();
        if (picture)
            m_services.host.printPicture(picture);
        return;
    }
    openPluginFunc(app, source, files);
}

// Cuts the list to kPluginFileLimit entries before choosing the route: of 30 files the first 21 go
// on. An empty text stays empty through split and join, so the later fallback to the current
// picture still works. The return value is true whatever the start returned.
bool PMultiControl::launchWithFileLimit(const PhotoAppInfo &app, const QString &source,
                                        const QString &files)
{
    const QString limited
        = firstItems(files.split(QLatin1Char('|')), kPluginFileLimit).join(QLatin1Char('|'));
    if (app.type == kPluginApp && app.pluginName != QLatin1String("rirovivazudidi")
        && !kDesignServiceAppIds.contains(app.pluginName))
        launchPluginApp(app, source, limited);
    else
        openCommonPlugin(app, source, limited);
    return true;
}

// Builds the map that both starters read. The launcher process is tried only when the app manager
// returns false.
bool PMultiControl::launchPluginApp(const PhotoAppInfo &app, const QString &source,
                                    const QString &files)
{
    QVariantMap launch { { QStringLiteral("src"), source },
                         { QStringLiteral("file"), filesOrCurrent(files) },
                         { QStringLiteral("appId"), app.pluginName } };
    const QStringList words = app.params.split(QLatin1Char(' '));
    for (const QString &word : words) {
        // Accepts words such as "/action=crop": the equals sign is at 7, so the key is the 6
        // characters after the slash and the value starts at 8. Requiring at least 2 guarantees a
        // key of one character or more. These words go in after the basic keys, so a switch named
        // src, file or appId replaces the value set above.
        const int equals = word.indexOf(QLatin1Char('='));
        if ((word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('/'))) && equals >= 2)
            launch.insert(word.mid(1, equals - 1), word.mid(equals + 1));
    }
    // Inserted last, so it overrides a photo_token from the parameters. It covers the files the
    // caller passed; when the current picture merely fills in for an empty list, no token is made.
    if (!files.isEmpty())
        launch.insert(QStringLiteral("photo_token"), m_handOver.createToken(files));
    return startOvraPluginByAppMgr(launch) || startOvraPluginByLauncher(launch);
}

// Runs the plug-in's library through the suite's host program. The missing-starter test comes
// first, so no hand-over token is created for a start that cannot happen.
bool PMultiControl::openCommonPlugin(const PhotoAppInfo &app, const QString &source,
                                     const QString &files)
{
    if (!m_services.starts)
        return false;
    const QString program = QDir(hostExecutableDir())
                                .filePath(platform::suiteFileName(QStringLiteral("pixgate.exe")));
    QStringList arguments { QStringLiteral("Run"),
                            m_services.plugins.pluginDllPath(app.pluginName) };
    arguments += app.params.split(QLatin1Char(' '));
    if (!source.isEmpty())
        arguments << QStringLiteral("-src=") + source;
    arguments << QStringLiteral("-time=") + launchTime() << QStringLiteral("-aipictype=null");
    // The token stands for the whole list, while the command line below is cut to the limit. With
    // 30 files passed in, the token covers 30 and the last argument names 21.
    if (!files.isEmpty())
        arguments << QStringLiteral("-photo_token=") + m_handOver.createToken(files);
    arguments << (files.isEmpty() ? filesOrCurrent(files)
                                  : firstItems(files.split(QLatin1Char('|')), kPluginFileLimit)
                                        .join(QLatin1Char('|')));
    int errorCode = 0;
    if (m_services.starts->createProcess(QDir::toNativeSeparators(program), arguments,
                                         QStringLiteral("/"), &errorCode))
        return true;
    logWriteFmt(2, "", 0, "PMultiControl::openCommonPlugin", "photo",
                "start plugin %s failed, err code: %i", qUtf8Printable(app.pluginName), errorCode,
                kLogEnd);
    // A second attempt after the failed and logged one; its result decides what the caller sees.
    return m_services.starts->startDetached(program, arguments);
}

// The first trigger creates and shows the dialog; while the command stays checked, further
// triggers show the current picture in the same dialog. It does not toggle: closing goes through
// triggerCloseDetails.
void PMultiControl::triggerDetails(bool)
{
    if (m_services.host.currentAlbumId() >= 0)
        return;
    PCommand *details = m_commands.value(kCmdDetails);
    if (!details->isChecked()) {
        QWidget *view = m_services.host.mainWindow();
        m_detailsDialog
            = m_services.makeDetailsDialog ? m_services.makeDetailsDialog(view) : nullptr;
        // Leaves the command unchecked when no dialog could be made, so the next trigger tries
        // again.
        if (!m_detailsDialog)
            return;
        if (view)
            m_detailsDialog->move(view->mapToGlobal(QPoint(0, 0)));
        m_detailsDialog->show();
        m_commands.value(kCmdCloseDetails)->setEnabled(true);
        details->setChecked(true);
        return;
    }
    if (!m_detailsDialog)
        return;
    const QSharedPointer<ImageWrapper> &picture = refreshCurrentImage();
    if (!picture)
        return;
    // Only a PvPicInfoWidget can take a picture. A dialog of another class is just hidden and
    // shown again.
    if (auto *info = qobject_cast<PvPicInfoWidget *>(m_detailsDialog))
        info->setPicture(picture);
    m_detailsDialog->hide();
    m_detailsDialog->show();
}

// Updates the information window only while it is visible. A bare number has no file to describe,
// so the window is hidden for it.
void PMultiControl::refreshPicInfo(const QString &pathOrId)
{
    auto *info = qobject_cast<PvPicInfoWidget *>(m_detailsDialog);
    if (!info || !info->isVisible() || pathOrId.isEmpty())
        return;
    if (MultiHelper::isPositiveNumber(pathOrId)) {
        info->hide();
        return;
    }
    info->setPicture(m_services.makePicture ? m_services.makePicture(pathOrId)
                                            : QSharedPointer<ImageWrapper>());
}

void PMultiControl::triggerDelete(bool)
{
}

void PMultiControl::triggerCopy(bool)
{
    m_services.host.copyPicture(refreshCurrentImage(), false);
}

void PMultiControl::triggerExploreTo(bool)
{
    const QStringList selected = m_services.host.selectedFiles();
    if (!selected.isEmpty())
        m_services.host.revealInFileManager(selected.first());
}

void PMultiControl::triggerOpenImagePath(bool)
{
    const QString first = QDir::toNativeSeparators(m_services.host.selectedFiles().value(0));
    if (!first.isEmpty() && !MultiHelper::isPositiveNumber(first))
        m_services.host.revealInFileManager(first);
}

// Shared by the five wallpaper slots, which pass 0 centre, 1 tile, 2 stretch, 3 keep aspect and 4
// crop to fit.
void PMultiControl::setWallpaper(int style)
{
    const QSharedPointer<ImageWrapper> &picture = refreshCurrentImage();
    if (picture)
        m_services.host.setWallpaper(picture, style);
}

void PMultiControl::triggerSetWallpaperCenter(bool)
{
    setWallpaper(0);
}

void PMultiControl::triggerSetWallpaperTile(bool)
{
    setWallpaper(1);
}

void PMultiControl::triggerSetWallpaperStretch(bool)
{
    setWallpaper(2);
}

void PMultiControl::triggerSetWallpaperKeepAspect(bool)
{
    setWallpaper(3);
}

void PMultiControl::triggerSetWallpaperCropToFit(bool)
{
    setWallpaper(4);
}

void PMultiControl::triggerOpenFile(bool)
{
    const QString file
        = m_services.host.chooseOpenFile(tr("Open File"), m_services.settings.mruPath());
    if (file.isEmpty())
        return;
    // Remembers the folder, with links resolved, as the starting point of the next file dialog. A
    // cancelled dialog returns earlier and leaves the remembered folder alone.
    m_services.settings.setMruPath(QFileInfo(file).canonicalPath());
    launchPhotoTool(QStringLiteral("photo"), file, QString());
}

void PMultiControl::triggerPCmdSetDefault(bool)
{
    const QString position = QStringLiteral("initiative_dropdown_option");
    m_services.settings.setAssoProtectSwitch(true);
    m_services.peers.reportSurveyProtectSwitch(position, true);
    m_services.peers.applyFileAssociation(1, position, 0);
    m_services.host.showTimedTip(5, tr("Set as default program and enabled protection"), 1500, 500);
    if (QWidget *window = m_services.host.mainWindow())
        window->update();
}

// Hands the first selected file to the photo tool library. The request and result are local
// variables, so the library has to be done with both by the time run() returns.
void PMultiControl::triggerSaveAs(bool)
{
    const QString first = m_services.host.selectedFiles().value(0);
    if (first.isEmpty() || MultiHelper::isPositiveNumber(first))
        return;
    PhotoToolRequest request;
    request.kind = 1;
    request.source = QStringLiteral("photo_multi");
    request.filePath = first;
    request.action = QStringLiteral("SaveImage");
    request.parent = m_services.host.mainWindow();
    PhotoToolResult result;
    result.status = PhotoToolAddOn(photoToolLibraryPath()).run(&request, &result);
}

// Prefers the copy the plug-in manager knows and otherwise builds a path below the add-ons folder.
// That second path is not checked for existence here.
QString PMultiControl::photoToolLibraryPath() const
{
    const QString fileName = platform::suiteFileName(QStringLiteral("Quorntool.dll"));
    const QString installed
        = m_services.plugins.pluginFilePath(QStringLiteral("Quorntool"), fileName);
    if (!installed.isEmpty())
        return installed;
    return QDir(suiteAddonsDir()).filePath(QStringLiteral("Quorntool/") + fileName);
}

void PMultiControl::triggerRename(bool)
{
    openRename();
}

void PMultiControl::triggerPicConvert(bool)
{
    const QString file = firstSelectedLocalFile();
    // The output goes next to the source: for "/p/a.png" the save path is "/p".
    if (!file.isEmpty())
        launchPhotoTool(QStringLiteral("photoconvert"), file, QFileInfo(file).path());
}

void PMultiControl::triggerPicReduce(bool)
{
    const QString file = firstSelectedLocalFile();
    if (!file.isEmpty())
        launchPhotoTool(QStringLiteral("photocompress"), file, QFileInfo(file).path());
}

// Limits launches to one per second. After a trigger at 10:00:00.000, one at 10:00:00.900 is
// ignored and one at 10:00:01.000 passes.
void PMultiControl::triggerPicAppCenter(bool)
{
    const QDateTime current = now();
    // A negative difference means the clock was set back. It must not count as recent, or the
    // command would stay blocked until the clock caught up.
    if (m_lastAppCenterLaunch.isValid() && m_lastAppCenterLaunch.msecsTo(current) >= 0
        && m_lastAppCenterLaunch.msecsTo(current) < 1000)
        return;
    // Set before the file is checked, so a trigger without a usable selection also starts the
    // one-second wait.
    m_lastAppCenterLaunch = current;
    const QString first = m_services.host.selectedFiles().value(0);
    if (first.isEmpty() || MultiHelper::isPositiveNumber(first) || !QFileInfo(first).isFile())
        return;
    launchPhotoTool(QStringLiteral("appcenter"), first, QString());
}

void PMultiControl::triggerDesktopShortCut(bool)
{
    m_services.host.createDesktopShortcut();
    m_services.host.showTimedTip(5, tr("Desktop shortcut added"), 1500, 500);
}

void PMultiControl::triggerPrint(bool)
{
    const QSharedPointer<ImageWrapper> &picture = refreshCurrentImage();
    if (picture)
        m_services.host.printPicture(picture);
}

// Undoes what triggerDetails set up: the dialog is deleted and both commands return to their
// initial state, so that the next details trigger builds a new dialog.
void PMultiControl::triggerCloseDetails(bool)
{
    if (!m_detailsDialog)
        return;
    m_detailsDialog->close();
    delete m_detailsDialog;
    m_commands.value(kCmdCloseDetails)->setEnabled(false);
    m_commands.value(kCmdDetails)->setChecked(false);
}
