/*
 * Keeps one owner's record of the thumbnails it asked for and passes on only what is new. Cloud
 * ids are noted and sent to the cloud manager; local paths are checked against the owner's known
 * set, given its edge and handed to the shared service. The service asks wants to decide which
 * clients hear of a finished thumbnail and which paths its queue may drop. That is why removing
 * and clearing update the client's own sets before calling release.
 */
#include "browser/thumbnails/ThumbnailClient.h"

#include "browser/pictures/CloudFileId.h"
#include "browser/thumbnails/MultiQueue.h"
#include "browser/thumbnails/ThumbnailService.h"
#include "cloud/placeholders/PvCloudMgr.h"

#include <algorithm>

namespace {

QStringList pathsOf(const QList<ThumbnailRequest> &list)
{
    QStringList paths;
    paths.reserve(list.size());
    for (const ThumbnailRequest &request : list)
        paths.append(request.path);
    return paths;
}

} // namespace

ThumbnailClient::ThumbnailClient(ThumbnailService &service, bool useUploadRecords)
    : m_service(&service)
    , m_cloud(service.cloud())
    , m_useUploadRecords(useUploadRecords)
{
    m_service->attach(this);
}

ThumbnailClient::~ThumbnailClient()
{
    if (!m_service)
        return;
    // Detached first, so the release inside forgetAll consults only the other clients.
    m_service->detach(this);
    forgetAll();
}

void ThumbnailClient::push(const QString &tag, QList<ThumbnailRequest> list)
{
    if (list.isEmpty())
        return;
    if (!tag.isEmpty()) {
        requestCloud(MultiQueue::takeCloudRequests(list));
        if (list.isEmpty())
            return;
        if (!m_useUploadRecords)
            m_cloud.queueCheckFileUploaded(tag, pathsOf(list));
    }
    askLocal(tag, list);
}

void ThumbnailClient::push(const QString &tag, QList<ThumbnailRequest> first,
                           QList<ThumbnailRequest> second, QList<ThumbnailRequest> third,
                           QList<ThumbnailRequest> fourth)
{
    if (!tag.isEmpty()) {
        QList<CloudFileFlagInfo> cloud;
        // Goes through pointers because takeCloudRequests shortens the lists themselves, which are
        // used again below.
        for (QList<ThumbnailRequest> *list : { &first, &second, &third, &fourth })
            cloud += MultiQueue::takeCloudRequests(*list);
        requestCloud(cloud);
        const QStringList unchecked = pathsOf(first) + pathsOf(third);
        if (!m_useUploadRecords && !unchecked.isEmpty())
            m_cloud.queueCheckFileUploaded(tag, unchecked);
    }
    askLocal(tag, first + second + third + fourth);
}

// Cloud ids go to the cloud manager, whose answers reach the service's first worker.
void ThumbnailClient::requestCloud(const QList<CloudFileFlagInfo> &cloud)
{
    if (cloud.isEmpty())
        return;
    // Kept as decimal text, since wants and remove look the id up by the path string.
    for (const CloudFileFlagInfo &file : cloud)
        m_cloudIds.insert(QString::number(file.fileId));
    m_cloud.requestCloudThumbnails(cloud, true);
}

void ThumbnailClient::askLocal(const QString &tag, QList<ThumbnailRequest> list)
{
    QList<ThumbnailRequest> asked;
    for (ThumbnailRequest request : qAsConst(list)) {
        const QPair<QString, QString> key(tag, request.path);
        if (m_known.contains(key))
            continue;
        m_known.insert(key);
        // A path pushed under two tags counts 2 here and has two keys in m_known, yet wants needs
        // just one lookup.
        ++m_paths[request.path];
        // Overrides the edge the caller gave; entries already queued keep theirs when setEdge
        // changes it later.
        request.edge = m_edge;
        asked.append(request);
    }
    if (m_service && !asked.isEmpty())
        m_service->enqueue(tag, asked);
}

void ThumbnailClient::remove(const QString &path)
{
    qint64 fileId = 0;
    if (parseCloudFileId(path, &fileId))
        m_cloud.cancelCloudThumbnailRequests({ fileId });
    if (!m_useUploadRecords)
        m_cloud.cancelCheckFileUploaded({ path });
    m_cloudIds.remove(path);
    // Nothing was removed, so the path was never asked for locally: m_known has no key for it and
    // the service nothing to release.
    if (!m_paths.remove(path))
        return;
    for (auto it = m_known.begin(); it != m_known.end();) {
        if (it->second == path)
            it = m_known.erase(it);
        else
            ++it;
    }
    if (m_service)
        m_service->release({ path });
}

int ThumbnailClient::count(const QString &tag) const
{
    return int(
        std::count_if(m_known.begin(), m_known.end(),
                      [&tag](const QPair<QString, QString> &key) { return key.first == tag; }));
}

void ThumbnailClient::clear()
{
    m_cloud.clearCloudThumbnailQueue();
    if (!m_useUploadRecords)
        m_cloud.clearCheckFileUploadedQueue();
    forgetAll();
}

void ThumbnailClient::forgetAll()
{
    // Copied before the sets are emptied, because release needs the paths while wants must already
    // deny them.
    const QList<QString> paths = m_paths.keys();
    m_known.clear();
    m_paths.clear();
    m_cloudIds.clear();
    if (m_service)
        m_service->release(paths);
}

QStringList ThumbnailClient::pendingPaths() const
{
    QStringList mine;
    if (!m_service)
        return mine;
    // The queue is shared, so its entries are matched by path alone, whatever tag they were pushed
    // under.
    for (const QString &path : m_service->queue().pendingPaths()) {
        if (m_paths.contains(path))
            mine.append(path);
    }
    return mine;
}

bool ThumbnailClient::wants(const QString &path) const
{
    return m_paths.contains(path) || m_cloudIds.contains(path);
}
