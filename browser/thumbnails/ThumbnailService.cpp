/*
 * Runs the shared queue and its workers, and hands each finished thumbnail to the clients that
 * want it. Requests come in through enqueue, workers take them on pool threads, and their
 * loadFinished signal leads back to onLoadFinished. A path stays queued as long as one client
 * wants it.
 */
#include "browser/thumbnails/ThumbnailService.h"

#include "browser/thumbnails/LoadMultiRunnable.h"
#include "browser/thumbnails/ThumbnailClient.h"

#include <QSet>
#include <algorithm>

namespace {
constexpr int kWorkers = 2;
} // namespace

ThumbnailService::ThumbnailService(platform::ThumbnailCache &thumbnails, CloudAlbumService &cloud,
                                   UploadCheck *uploads, const LoginState *login, QObject *parent)
    : QObject(parent)
    , m_thumbnails(thumbnails)
    , m_cloud(cloud)
    , m_queue(this)
{
    // Each worker holds a pool thread for its whole run, so the pool needs as many threads as
    // there are workers.
    m_pool.setMaxThreadCount(kWorkers);
    // The first worker takes the cloud manager's thumbnail answers as well.
    for (int i = 0; i < kWorkers; ++i) {
        auto *worker = new LoadMultiRunnable(&m_queue, m_thumbnails, m_cloud, i == 0);
        worker->setUploadCheck(uploads, login);
        connect(worker, &LoadMultiRunnable::loadFinished, this, &ThumbnailService::onLoadFinished);
        m_workers.append(worker);
        // Started last: the upload check must be set before run, and a result emitted before the
        // connection would be lost.
        m_pool.start(worker, 0);
    }
}

ThumbnailService::~ThumbnailService()
{
    for (ThumbnailClient *client : qAsConst(m_clients))
        client->m_service = nullptr;
    // The stop flags are set before the wake, otherwise a woken worker could find no stop and wait
    // again, and waitForDone would hang.
    for (LoadMultiRunnable *worker : qAsConst(m_workers))
        worker->stop();
    m_queue.wakeAll();
    m_pool.waitForDone();
}

void ThumbnailService::attach(ThumbnailClient *client)
{
    m_clients.append(client);
}

void ThumbnailService::detach(ThumbnailClient *client)
{
    m_clients.removeOne(client);
}

void ThumbnailService::enqueue(const QString &tag, const QList<ThumbnailRequest> &requests)
{
    m_queue.push(tag, requests);
}

void ThumbnailService::release(const QStringList &paths)
{
    QSet<QString> unwanted;
    for (const QString &path : paths) {
        // If clients A and B both want a path and A drops it, B's answer keeps it in the queue.
        const bool wanted
            = std::any_of(m_clients.begin(), m_clients.end(),
                          [&path](const ThumbnailClient *client) { return client->wants(path); });
        if (!wanted)
            unwanted.insert(path);
    }
    m_queue.removeAll(unwanted);
}

// A made thumbnail leaves the queue, so that a client asking for it again later gets it made
// again (from the desktop's store) instead of waiting for nothing.
void ThumbnailService::onLoadFinished(const QString &path, const QSharedPointer<QImage> &image,
                                      const QSize &size, bool onCloud)
{
    // Forgets the path under every tag, so an entry still pending under another tag is not made
    // again.
    m_queue.remove(path);
    // Iterates over a copy, as a slot on loaded may create or destroy clients; the contains check
    // skips one destroyed meanwhile.
    const QList<ThumbnailClient *> clients = m_clients;
    for (ThumbnailClient *client : clients) {
        if (m_clients.contains(client) && client->wants(path))
            emit client->loaded(path, image, size, onCloud);
    }
}
