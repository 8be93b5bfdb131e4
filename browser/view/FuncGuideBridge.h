/*
 * Joins two panel interfaces in one object, so the panel can reach the browsing view and the cloud
 * through the same bridge without knowing either class.
 */
#pragma once

#include "actions/panel/FuncGuideCloud.h"
#include "actions/panel/FuncGuideHost.h"

class BrowserController;
class CloudAlbumService;
class PvMultiPhotoView;

// The function panel's side of the browsing view: the view's selection, page and hints, the
// middle pane's source name, the controller's tools and the cloud manager. GUI thread.
class FuncGuideBridge : public FuncGuideHost, public FuncGuideCloud
{
public:
    FuncGuideBridge(PvMultiPhotoView &view, CloudAlbumService &cloud,
                    BrowserController &controller);

    QStringList selectedFiles() const override;
    int pictureCount() const override;
    // Returned by value: the panel gets its own copy, which does not follow later changes of the
    // pane's list. Empty while there is no source pane.
    std::vector<Album_Lists_Item_Result> cloudAlbums() const override;
    void showTip(const QString &text, bool startTimer) override;
    QString sourceName(const QString &path) const override;
    void openWithTool(const QString &tool, const QString &source) override;
    void createCloudAlbum() override;
    bool ensureCloudAgreement(bool ask, bool forBackup, const QString &text) override;
    QString compressToolName() const override;
    void reportAlbumFunClick(const QString &type, const QString &click) override;

    // From here on the calls go to the cloud service alone and do not touch the view.
    void uploadLocalFiles(const QStringList &files) override;
    QString albumAddLocalPhoto(qint64 albumId, const QStringList &files) override;
    QString albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds) override;
    bool isAutoBackupFolder(const QString &path) override;
    int setAutoBackupFolder(const QString &folder, bool enable) override;

private:
    // Held by reference and not owned, so the view, the service and the controller must all
    // outlive the bridge.
    PvMultiPhotoView &m_view;
    CloudAlbumService &m_cloud;
    BrowserController &m_controller;
};
