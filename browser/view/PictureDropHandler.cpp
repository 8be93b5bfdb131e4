/*
 * Handles pictures dropped on an entry of the source pane, whose target string is either a cloud
 * album id or a folder path. A drop is confirmed first, then any move still running is stopped,
 * and the files go to the cloud or to a new move thread. When that thread finishes, the handler
 * reports the failures and refreshes the grid if the folder shown was involved. One move is
 * tracked at a time through m_moveThread.
 */
#include "browser/view/PictureDropHandler.h"

#include "browser/sourcepane/PvAlbumListWidget.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "cloud/placeholders/PvCloudMgr.h"
#include "foundation/settings/AlbumUsageEvents.h"
#include "foundation/settings/PSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The move confirmation of the tips dialogs.
constexpr int kMoveTipType = 4;

// Cleaned so that folders can be compared as plain strings: "D:/pics/trip/1.jpg" gives
// "D:/pics/trip".
QString folderOf(const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).absolutePath());
}
} // namespace

PictureDropHandler::PictureDropHandler(PvMultiPhotoView &view, const BrowserServices &services)
    : QObject(&view)
    , m_view(view)
    , m_services(services)
{
}

void PictureDropHandler::accecptDragFiles(const QString &target, const QStringList &files)
{
    if (files.isEmpty() || target.isEmpty())
        return;
    bool parsed = false;
    const qint64 albumId = target.toLongLong(&parsed, 10);
    // A target of "12" is album 12 and "0" the plain cloud upload, while "D:/pics" fails to parse
    // and "-3" is negative, so both of those count as folders.
    const bool isCloud = parsed && albumId >= 0;
    if (!isConfirmed(target, files, albumId, isCloud))
        return;
    stopRunningMove();
    if (isCloud)
        sendToCloud(albumId, files);
    else
        startMove(target, files);
    const PvMiddleWidget *middle = m_view.middleWidget();
    MultiHelper::reportAlbumActionEvent(QStringLiteral("click"),
                                        middle ? middle->sourceName(QString()) : QString(),
                                        QStringLiteral("move"));
}

bool PictureDropHandler::isConfirmed(const QString &target, const QStringList &files,
                                     qint64 albumId, bool isCloud) const
{
    // Without settings, or with the move prompt switched off, the drop goes ahead unasked. Further
    // down, constFirst() and constLast() rely on the caller having turned away an empty list.
    const PSettings *settings = m_view.settingsObject();
    if (!settings || !settings->batchMoveTipShow())
        return true;
    // Pictures dragged out of the folder they are dropped on again go nowhere; the first and
    // the last stand for the whole drag.
    const QString folder = folderOf(files.constFirst());
    if (folder == folderOf(files.constLast()) && folder == QDir::cleanPath(target))
        return false;
    return m_view.showTipDialog(confirmationText(files, albumId, isCloud), 0, kMoveTipType) == 1;
}

// Album 0 has its own question because it is an upload without an album. If the pane or its list
// is missing or gives no name, the wording drops the name.
QString PictureDropHandler::confirmationText(const QStringList &files, qint64 albumId,
                                             bool isCloud) const
{
    if (isCloud && albumId == 0)
        return PvMultiPhotoView::tr("Whether to upload to the cloud image?");
    if (isCloud) {
        const PvDirListWidget *pane = m_view.sourcePane();
        const QString name
            = pane && pane->albumList() ? pane->albumList()->albumName(albumId) : QString();
        return name.isEmpty() ? PvMultiPhotoView::tr("Whether to add to cloud album?")
                              : PvMultiPhotoView::tr("Whether to add to %1 album?").arg(name);
    }
    return files.size() == 1 ? PvMultiPhotoView::tr("Are you sure move this pictures to folder?")
                             : PvMultiPhotoView::tr("Are you sure move these pictures to folder?");
}

void PictureDropHandler::stopRunningMove()
{
    if (!m_moveThread)
        return;
    // Only the result handler is disconnected: a stopped move must not show hints or refresh the
    // grid. The deleteLater connection stays, so the thread object still frees itself once it has
    // finished.
    disconnect(m_moveThread, &QThread::finished, this, &PictureDropHandler::onMoveThreadFinished);
    m_moveThread->stop();
    m_moveThread.clear();
}

void PictureDropHandler::sendToCloud(qint64 albumId, const QStringList &files)
{
    // Asked before either call, so a refusal sends nothing.
    if (!m_view.ensureCloudAgreement())
        return;
    if (albumId == 0)
        m_services.cloud.uploadLocalFiles(files);
    else
        m_services.cloud.albumAddLocalPhoto(albumId, files);
}

void PictureDropHandler::startMove(const QString &target, const QStringList &files)
{
    if (PvMiddleWidget *middle = m_view.middleWidget())
        middle->setReloadAfterDrag(true);
    // Owned here, so a view that goes first stops the move and waits for it.
    m_moveThread = new PvMoveFilesThread(target, files, this);
    // Connected ahead of deleteLater, so the handler can still read the failed files and folders
    // from the thread object.
    connect(m_moveThread, &QThread::finished, this, &PictureDropHandler::onMoveThreadFinished);
    connect(m_moveThread, &QThread::finished, m_moveThread, &QObject::deleteLater);
    m_moveThread->start(QThread::InheritPriority);
}

void PictureDropHandler::onMoveThreadFinished()
{
    const auto *thread = qobject_cast<const PvMoveFilesThread *>(sender());
    if (!thread)
        return;
    // A move that left pictures behind would otherwise look done: the user learns how many.
    if (const int failed = thread->failedFiles().size())
        m_view.showTip(tr("%n file(s) could not be moved", nullptr, failed), true);
    const PvDirListWidget *pane = m_view.sourcePane();
    PvMiddleWidget *middle = m_view.middleWidget();
    if (!pane || !middle)
        return;
    // An empty path means no folder is shown, so no refresh is due; the failure hint above has
    // already been given by then.
    if (pane->currentFolderPath().isEmpty())
        return;
    const QString shown = QDir::cleanPath(pane->currentFolderPath());
    // Both ends of the move count: after a move from D:/a to D:/b, showing D:/a needs the pictures
    // gone and showing D:/b needs them added, while D:/c is left alone.
    bool touched = shown == QDir::cleanPath(thread->targetFolder());
    for (const QString &source : thread->sourceFolders())
        touched = touched || shown == QDir::cleanPath(source);
    if (!touched)
        return;
    // Clears the flag startMove() set, since the refresh happens right here.
    middle->setReloadAfterDrag(false);
    middle->onUpdateArea();
}
