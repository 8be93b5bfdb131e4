#pragma once

#include "browser/thumbnails/MultiQueue.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QThreadPool>

class LoadMultiRunnable;
class CloudAlbumService;
class LoginState;
class ThumbnailClient;
class UploadCheck;

namespace platform {
class ThumbnailCache;
}

// The thumbnails of one window: one queue, its two workers and the desktop's thumbnail store,
// shared by the grid, the recent page and the cloud picker. Each of them asks through a client
// of its own; a picture several clients ask for while it waits or is being made is made once and
// reaches each of them, and a client that removed or cleared a picture gets nothing more for
// it. GUI thread only; the workers answer through queued signals.
class ThumbnailService : public QObject
{
    Q_OBJECT

public:
    // With uploads and login the workers tell for each local picture whether the signed-in user
    // has it on the cloud; without them no local picture counts as there.
    ThumbnailService(platform::ThumbnailCache &thumbnails, CloudAlbumService &cloud,
                     UploadCheck *uploads = nullptr, const LoginState *login = nullptr,
                     QObject *parent = nullptr);
    // Stops and joins the workers; clients still alive ask nothing from then on.
    ~ThumbnailService() override;

    // The queue the workers take from (tests and benchmarks read what waits there).
    const MultiQueue &queue() const { return m_queue; }
    CloudAlbumService &cloud() const { return m_cloud; }

private:
    friend class ThumbnailClient;

    void attach(ThumbnailClient *client);
    void detach(ThumbnailClient *client);
    void enqueue(const QString &tag, const QList<ThumbnailRequest> &requests);
    // The queue forgets the paths no client asks for any more.
    void release(const QStringList &paths);
    void ensureWorkers();
    void onLoadFinished(const QString &path, const QSharedPointer<QImage> &image, const QSize &size,
                        bool onCloud);

    platform::ThumbnailCache &m_thumbnails;
    CloudAlbumService &m_cloud;
    MultiQueue m_queue;
    QList<LoadMultiRunnable *> m_workers;
    QThreadPool m_pool;
    QList<ThumbnailClient *> m_clients;
};
