#pragma once

#include "cloud/http/Album_Lists_Result.h"

#include <QString>
#include <QStringList>
#include <vector>

// What the function panel, its picture facts and its album picker ask of the browsing view
// around them, its middle pane and the controller. The browsing view implements it. GUI thread.
class FuncGuideHost
{
public:
    virtual ~FuncGuideHost() = default;

    // The selected pictures of the page shown; cloud pictures as their decimal file ids.
    virtual QStringList selectedFiles() const = 0;
    // The number of pictures on the page shown; -1 when the page has no picture list.
    virtual int pictureCount() const = 0;
    // The cloud albums of the source pane, in list order.
    virtual std::vector<Album_Lists_Item_Result> cloudAlbums() const = 0;
    virtual void showTip(const QString &text, bool startTimer) = 0;
    // The usage-event label of the source shown.
    virtual QString sourceName(const QString &path) const = 0;
    // Runs the named picture tool on the selected pictures.
    virtual void openWithTool(const QString &tool, const QString &source) = 0;
    // Asks for a name and creates the cloud album.
    virtual void createCloudAlbum() = 0;
    // The consent gate of the cloud album: false stops the operation.
    virtual bool ensureCloudAgreement(bool ask, bool forBackup, const QString &text) = 0;
    // The app-list name of the compression tool the controller offers.
    virtual QString compressToolName() const = 0;
    // Posts "pcview_album_funclick".
    virtual void reportAlbumFunClick(const QString &type, const QString &click) = 0;
};
