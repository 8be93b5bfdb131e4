#pragma once

#include "cloud/http/CloudFileCacheInfo.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

struct BrowserServices;
class PvMultiPhotoView;

// Runs the app list's picture tools, and the picture editor, on the browsing view's selection:
// at most 20 pictures a run. Cloud pictures are first brought to the local disk by the cloud
// client, behind the view's cancellable waiting tip; the tool runs when they arrived. GUI thread.
class PictureToolRunner
{
public:
    PictureToolRunner(PvMultiPhotoView &view, const BrowserServices &services);

    // Where a tool was started from, as the tools are told: the right-click menus 28, the
    // function panel 34, a key 1; -1 for anything else, which starts no tool.
    static int albumSourceCode(const QString &source);

    void openWithTool(const QString &tool, const QString &source);
    void launchTool(const QStringList &files, const QString &tool, const QString &source,
                    int sourceCode);
    void onCloudFileOnLand(const QString &callId, bool ok, const QString &userId,
                           const QList<CloudFileCacheInfo> &files);
    void onWaitingTipCancel(const QString &key);

private:
    void openLocalPictures(const QString &tool, const QString &source);
    void openCloudPictures(const QString &tool, const QString &source);

    PvMultiPhotoView &m_view;
    const BrowserServices &m_services;
    // Per cloud-client call: the tool and the source it waits with.
    QMap<QString, QPair<QString, QString>> m_pendingCloudTools;
};
