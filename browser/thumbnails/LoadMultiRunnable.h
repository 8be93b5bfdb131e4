#pragma once

#include "cloud/http/CloudFileFlagInfo.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QRunnable>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <atomic>

Q_DECLARE_METATYPE(QSharedPointer<QImage>)

class MultiQueue;
class CloudAlbumService;
class LoginState;
class QThread;
class UploadCheck;

namespace platform {
class ThumbnailCache;
}

// One thumbnail worker: takes local paths from its queue on a pool thread and reports each
// thumbnail, scaled once to the edge it was asked with, with the picture's size. The object itself
// lives on a thread of its own, where the cloud manager's thumbnail answers reach it (for the
// worker made with connectCloudSignals).
class LoadMultiRunnable : public QObject, public QRunnable
{
    Q_OBJECT

public:
    static constexpr int kThumbnailEdge = 221;

    LoadMultiRunnable(MultiQueue *queue, platform::ThumbnailCache &thumbnails,
                      CloudAlbumService &cloud, bool connectCloudSignals);
    ~LoadMultiRunnable() override;

    // Before the worker runs: with both, each local picture is looked up for the signed-in user.
    void setUploadCheck(UploadCheck *uploads, const LoginState *login);

    void run() override;
    // Takes effect after the current item or wait; the owner wakes the queue after stopping.
    void stop();

signals:
    void loadFinished(const QString &path, const QSharedPointer<QImage> &image, const QSize &size,
                      bool onCloud);

public slots:
    void onThumbnailGet(const QMap<CloudFileFlagInfo, QByteArray> &images);
    void onThumbnailGet(const CloudFileFlagInfo &file, const QString &cachedPath);
    void onThumbnailError(const QMap<qint64, QString> &errors);
    void onThumbnailGetFromFile(const QMap<CloudFileFlagInfo, QString> &files);

private:
    void loadLocal(const QString &path, int edge);
    void saveCloudThumbnail(const CloudFileFlagInfo &file, const QImage &image);
    void report(const QString &path, const QImage *image, const QSize &size, bool onCloud);
    bool isOnCloud(const QString &path) const;

    MultiQueue *m_queue;
    platform::ThumbnailCache &m_thumbnails;
    CloudAlbumService &m_cloud;
    UploadCheck *m_uploads = nullptr;
    const LoginState *m_login = nullptr;
    std::atomic<bool> m_stopRequested { false };
    QThread *m_ownThread;
};
