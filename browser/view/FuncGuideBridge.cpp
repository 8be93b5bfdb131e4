/*
 * Passes the function panel's requests on to whichever object holds the answer: the view and its
 * panes, the cloud album service, the controller or the shared album helpers. Results go back
 * unchanged and nothing is cached, so each query reflects the state at the moment of the call. The
 * source pane and the middle pane are looked up on every use and may be absent.
 */
#include "browser/view/FuncGuideBridge.h"

#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/view/BrowserController.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/core/LogFacade.h"
#include "foundation/settings/AlbumPrompts.h"
#include "foundation/settings/AlbumUsageEvents.h"

FuncGuideBridge::FuncGuideBridge(PvMultiPhotoView &view, CloudAlbumService &cloud,
                                 BrowserController &controller)
    : m_view(view)
    , m_cloud(cloud)
    , m_controller(controller)
{
}

QStringList FuncGuideBridge::selectedFiles() const
{
    return m_view.selectedFiles();
}

int FuncGuideBridge::pictureCount() const
{
    return m_view.pictureCount();
}

// The albums the source pane received from the cloud album service last.
std::vector<Album_Lists_Item_Result> FuncGuideBridge::cloudAlbums() const
{
    return m_view.sourcePane() ? m_view.sourcePane()->albums()
                               : std::vector<Album_Lists_Item_Result>();
}

void FuncGuideBridge::showTip(const QString &text, bool startTimer)
{
    m_view.showTip(text, startTimer);
}

// Without a middle pane the name is empty, so a caller has to accept an empty label.
QString FuncGuideBridge::sourceName(const QString &path) const
{
    return m_view.middleWidget() ? m_view.middleWidget()->sourceName(path) : QString();
}

void FuncGuideBridge::openWithTool(const QString &tool, const QString &source)
{
    m_view.openWithTool(tool, source);
}

// Album creation comes with the source pane's album list.
void FuncGuideBridge::createCloudAlbum()
{
    logWriteFmt(3, "", 0, "FuncGuideBridge::createCloudAlbum", "photo",
                "no album creation in the view yet", kLogEnd);
}

// Goes straight to the shared prompt with the panel's own arguments, not through the view's
// ensureCloudAgreement().
bool FuncGuideBridge::ensureCloudAgreement(bool ask, bool forBackup, const QString &text)
{
    return MultiHelper::ensureCloudAgreement(ask, forBackup, text);
}

QString FuncGuideBridge::compressToolName() const
{
    return m_controller.compressToolName();
}

void FuncGuideBridge::reportAlbumFunClick(const QString &type, const QString &click)
{
    MultiHelper::reportAlbumFunClickEvent(type, click);
}

// Does not ask for the cloud agreement itself; a caller that needs it calls ensureCloudAgreement()
// first.
void FuncGuideBridge::uploadLocalFiles(const QStringList &files)
{
    m_cloud.uploadLocalFiles(files);
}

QString FuncGuideBridge::albumAddLocalPhoto(qint64 albumId, const QStringList &files)
{
    return m_cloud.albumAddLocalPhoto(albumId, files);
}

// Takes ids of files, where albumAddLocalPhoto() takes paths on this computer. Both hand back the
// service's string as it is.
QString FuncGuideBridge::albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds)
{
    return m_cloud.albumAddPhoto(albumId, fileIds);
}

bool FuncGuideBridge::isAutoBackupFolder(const QString &path)
{
    return m_cloud.isAutoBackupFolder(path);
}

int FuncGuideBridge::setAutoBackupFolder(const QString &folder, bool enable)
{
    return m_cloud.setAutoBackupFolder(folder, enable);
}
