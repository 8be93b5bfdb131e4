#include "app/controller/PMultiControl.h"

#include "actions/info/PvPicInfoWidget.h"
#include "app/controller/ControlHost.h"
#include "app/controller/ControlPeers.h"
#include "app/handover/PvIpcCExchange.h"
#include "app/plugins/PhotoPluginManager.h"
#include "browser/recent/PvRecentlyFilesList.h"
#include "foundation/core/LogFacade.h"
#include "foundation/core/PCommand.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PictureFileHelpers.h"
#include "image/model/ImageWrapper.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

constexpr int kCmdDetails = 5;
constexpr int kCmdCloseDetails = 6;
// The login source of a start through the browser.
constexpr int kBrowserLoginSource = 1;

} // namespace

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

void PMultiControl::addCommand(int id, const char *slot, bool enabled)
{
    auto *command = new PCommand(this, id);
    m_commands.insert(id, command);
    connect(command, SIGNAL(triggered(bool)), this, slot);
    command->setEnabled(enabled);
}

void PMultiControl::connectActions()
{
    addCommand(kCmdDetails, SLOT(triggerDetails(bool)), true);
    m_commands.value(kCmdDetails)->setChecked(false);
    addCommand(kCmdCloseDetails, SLOT(triggerCloseDetails(bool)), false);
}

void PMultiControl::createShortcuts(QWidget *)
{
}

void PMultiControl::onDelayInit()
{
    if (m_delayInitDone)
        return;
    m_delayInitDone = true;
    if (m_services.peers.isCloudClientRunning()) {
        m_services.peers.queryIpcMethodList();
    } else {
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
    recentFilesList();
    m_tokenPoll.start();
    emit signalStartAnimation();
    emit signalFMPCompleted();
}

PvRecentlyFilesList *PMultiControl::recentFilesList()
{
    if (!m_recentFiles)
        m_recentFiles
            = new PvRecentlyFilesList(this, m_services.recentDataFolder, m_dayClock, this);
    return m_recentFiles;
}

void PMultiControl::addTokenQuareyEvent()
{
    const QString token = m_services.settings.token();
    if (token.isEmpty() || token == m_lastToken)
        return;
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

bool PMultiControl::closeWindow()
{
    if (m_detailsDialog && !m_detailsDialog->close())
        return false;
    m_services.host.releaseSingleInstance(false);
    return true;
}

bool PMultiControl::clearCommandCheck()
{
    m_commands.value(kCmdDetails)->setChecked(false);
    return true;
}

const QSharedPointer<ImageWrapper> &PMultiControl::refreshCurrentImage()
{
    const QStringList selected = m_services.host.selectedFiles();
    if (m_services.host.currentAlbumId() >= 0 || selected.isEmpty()) {
        m_current.reset();
        return m_current;
    }
    const QString path = QDir::toNativeSeparators(selected.first());
    if (!m_current || QDir::toNativeSeparators(m_current->filePath()) != path)
        m_current = m_services.makePicture ? m_services.makePicture(selected.first())
                                           : QSharedPointer<ImageWrapper>();
    return m_current;
}

void PMultiControl::notifyImageChanged(QSharedPointer<ImageWrapper> image)
{
    emit imageinfoChanged(image, ImageChangeType(0));
}

int PMultiControl::pictureState() const
{
    return m_current ? m_current->loadState() : ImageWrapper::NotLoaded;
}

QString PMultiControl::fileListText() const
{
    return m_services.host.selectedFiles().join(QLatin1Char('|'));
}

QString PMultiControl::selectedImagePath() const
{
    return m_services.host.selectedFiles().value(0);
}

void PMultiControl::launchAppEntry(const PhotoAppInfo &entry, const QString &tag,
                                   const QString &files)
{
    runAppInfoEntry(entry, tag, 0, files);
}

void PMultiControl::runTool(int)
{
}

void PMultiControl::openPicture(const QString &)
{
}

void PMultiControl::launchPhotoTool(const QString &, const QString &, const QString &)
{
}

void PMultiControl::triggerDetails(bool)
{
    if (m_services.host.currentAlbumId() >= 0)
        return;
    PCommand *details = m_commands.value(kCmdDetails);
    if (!details->isChecked()) {
        QWidget *view = m_services.host.mainWindow();
        m_detailsDialog
            = m_services.makeDetailsDialog ? m_services.makeDetailsDialog(view) : nullptr;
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
    if (auto *info = qobject_cast<PvPicInfoWidget *>(m_detailsDialog))
        info->setPicture(picture);
    m_detailsDialog->hide();
    m_detailsDialog->show();
}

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

void PMultiControl::triggerCloseDetails(bool)
{
    if (!m_detailsDialog)
        return;
    m_detailsDialog->close();
    delete m_detailsDialog;
    m_commands.value(kCmdCloseDetails)->setEnabled(false);
    m_commands.value(kCmdDetails)->setChecked(false);
}
