/*
 * Runs a picture tool on the view's selection, by one of two paths that both end in openEditor or
 * launchTool. Local pictures go there directly. Cloud pictures are requested from the cloud client
 * first, and the tool and source wait in m_pendingCloudTools under the call's id until
 * onCloudFileOnLand takes them out or the user cancels.
 */
#include "browser/view/PictureToolRunner.h"

#include "browser/overlays/PvButtonTipsWidget.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PictureTools.h"
#include "browser/view/PvMultiPhotoView.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/helpers/PhotoAppInfo.h"
#include "foundation/services/LoginState.h"

#include <QFileInfo>
#include <QUuid>

namespace {
// A tool run takes at most this many pictures.
constexpr int kMaxToolPictures = 20;
const QString kCloudLoadKey = QStringLiteral("cloudphotos_load");
const QString kCrop = QStringLiteral("Crop");
const QString kBatchCut = QStringLiteral("Batch Cut");

QString limitText()
{
    // Translated in the view's context; %n is replaced by the limit, 20.
    return PvMultiPhotoView::tr("Processing up to %n images, loading", nullptr, kMaxToolPictures);
}
} // namespace

PictureToolRunner::PictureToolRunner(PvMultiPhotoView &view, const BrowserServices &services)
    : m_view(view)
    , m_services(services)
{
}

// The comparison is exact and case-sensitive. Both paths check for -1 before they start anything.
int PictureToolRunner::albumSourceCode(const QString &source)
{
    if (source == QLatin1String("album_rightclick"))
        return 28;
    if (source == QLatin1String("album_func"))
        return 34;
    if (source == QLatin1String("album_keyboard"))
        return 1;
    return -1;
}

void PictureToolRunner::openWithTool(const QString &tool, const QString &source)
{
    const PvDirListWidget *pane = m_view.sourcePane();
    if (!pane)
        return;
    // The pane's current title decides the path, not the pictures themselves.
    const int kind = pane->currentTitleType();
    if (kind == ListCloudPicture || kind == ListCloudAlbum)
        openCloudPictures(tool, source);
    else
        openLocalPictures(tool, source);
}

void PictureToolRunner::openLocalPictures(const QString &tool, const QString &source)
{
    QStringList files = m_view.selectedFiles();
    const int code = albumSourceCode(source);
    if (code < 0)
        return;
    // With 25 pictures selected the first 20 go on and the tip says so.
    if (files.size() > kMaxToolPictures) {
        files = files.mid(0, kMaxToolPictures);
        m_view.showTip(limitText(), true);
    }
    if (tool != kCrop) {
        launchTool(files, tool, source, code);
        return;
    }
    // The editor takes one picture, so a crop of several becomes the "Batch Cut" tool.
    if (files.size() == 1)
        m_view.openEditor(files.constFirst(), source);
    else
        launchTool(files, kBatchCut, source, code);
}

void PictureToolRunner::openCloudPictures(const QString &tool, const QString &source)
{
    QList<qint64> ids = m_view.selectedCloudFileIds();
    const bool truncated = ids.size() > kMaxToolPictures;
    if (truncated)
        ids = ids.mid(0, kMaxToolPictures);
    QStringList fileIds;
    for (const qint64 id : qAsConst(ids))
        fileIds << QString::number(id);
    // The answer is delivered to the view by method name, so this string has to match the view's
    // method.
    const QString callId = m_services.cloud.makeCloudFilesOnLand(
        fileIds, &m_view, QStringLiteral("onCloudFileOnLand"), 0);
    // Chosen by the number requested, not the number that arrives: a crop of three stays "Batch
    // Cut" even if one file comes back.
    const QString toolName = tool == kCrop && ids.size() > 1 ? kBatchCut : tool;
    if (callId.isEmpty()) {
        // No cloud-client call was made: the tool goes on at once with what is on the disk.
        const QString key = QUuid::createUuid().toString(QUuid::Id128);
        // A made-up key lets this case finish through onCloudFileOnLand too, with the same login
        // check.
        m_pendingCloudTools.insert(key, { toolName, source });
        onCloudFileOnLand(key, true, m_services.login.userId(), {});
        return;
    }
    m_pendingCloudTools.insert(callId, { toolName, source });
    PvButtonTipsWidget *tip = m_view.waitingTip();
    tip->setWaitingKey(kCloudLoadKey,
                       truncated ? limitText() : PvMultiPhotoView::tr("Cloud image loading"));
    tip->show();
}

// Finishes a cloud request. An id that is not pending, such as one cancelled meanwhile, has no
// effect beyond hiding the tip.
void PictureToolRunner::onCloudFileOnLand(const QString &callId, bool ok, const QString &userId,
                                          const QList<CloudFileCacheInfo> &files)
{
    // The tip is shared, so it is hidden only while it still shows the cloud wait.
    PvButtonTipsWidget *tip = m_view.waitingTip();
    if (tip->waitingKey() == kCloudLoadKey)
        tip->hide();
    const auto pending = m_pendingCloudTools.constFind(callId);
    if (pending == m_pendingCloudTools.constEnd())
        return;
    // Copied out first, because removing the entry invalidates the iterator.
    const QString tool = pending->first;
    const QString source = pending->second;
    m_pendingCloudTools.remove(callId);
    // The pictures belong to the account that asked for them; after a logout or a change of user
    // the run is dropped.
    if (!ok || userId.isEmpty() || userId != m_services.login.userId())
        return;
    QStringList localFiles;
    for (const CloudFileCacheInfo &file : files) {
        if (file.state == 1 && QFileInfo::exists(file.localPath))
            localFiles << file.localPath;
    }
    const int code = albumSourceCode(source);
    if (code < 0)
        return;
    if ((tool == kCrop || tool == QLatin1String("edit")) && localFiles.size() == 1)
        m_view.openEditor(localFiles.constFirst(), source);
    else
        launchTool(localFiles, tool, source, code);
}

void PictureToolRunner::onWaitingTipCancel(const QString &key)
{
    if (key != kCloudLoadKey)
        return;
    // The tip stands for all waiting calls, so each is cancelled. Clearing the map makes a late
    // answer find no entry.
    for (auto call = m_pendingCloudTools.constBegin(); call != m_pendingCloudTools.constEnd();
         ++call)
        m_services.cloud.cancelIpcCall(call.key());
    m_pendingCloudTools.clear();
}

void PictureToolRunner::launchTool(const QStringList &files, const QString &tool,
                                   const QString &source, int sourceCode)
{
    // Without a tools object, or with a name the app list does not know, nothing starts.
    PhotoAppInfo entry;
    if (!m_services.tools || !m_services.tools->appInfo(tool, &entry))
        return;
    m_services.tools->launchApp(entry, source, files, sourceCode);
}
