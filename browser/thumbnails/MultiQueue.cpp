/*
 * Splits pushed thumbnail requests into cloud files, which go to the cloud manager when one was
 * given, and local paths, which wait in a list for the worker threads. A push strips the cloud ids
 * first, may ask for an upload check of what is left, then adds the paths not yet known and wakes
 * workers. One mutex guards both the pending list and the known set. An entry a worker takes
 * leaves the list but stays known, so pushing it again does nothing until a remove or clear.
 */
#include "browser/thumbnails/MultiQueue.h"

#include "browser/pictures/CloudFileId.h"
#include "cloud/placeholders/PvCloudMgr.h"

#include <algorithm>

MultiQueue::MultiQueue(QObject *owner, PvCloudMgr &cloud, bool useUploadRecords)
    : QObject(owner)
    , m_cloud(&cloud)
    , m_useUploadRecords(useUploadRecords)
{
}

MultiQueue::MultiQueue(QObject *owner)
    : QObject(owner)
    , m_cloud(nullptr)
    , m_useUploadRecords(true)
{
}

// Rewrites the caller's list as well as returning the cloud part: of the entries A, cloud id 7 and
// B, the list keeps A and B and the result holds 7.
QList<CloudFileFlagInfo> MultiQueue::takeCloudRequests(QList<ThumbnailRequest> &list)
{
    QList<CloudFileFlagInfo> cloud;
    QList<ThumbnailRequest> local;
    for (const ThumbnailRequest &request : qAsConst(list)) {
        qint64 fileId = 0;
        if (parseCloudFileId(request.path, &fileId))
            cloud.append({ fileId, request.cloudModifiedTime });
        else
            local.append(request);
    }
    list = local;
    return cloud;
}

QStringList MultiQueue::pathsOf(const QList<ThumbnailRequest> &list)
{
    QStringList paths;
    paths.reserve(list.size());
    for (const ThumbnailRequest &request : list)
        paths.append(request.path);
    return paths;
}

void MultiQueue::push(const QString &tag, QList<ThumbnailRequest> list)
{
    if (list.isEmpty())
        return;
    if (m_cloud && !tag.isEmpty()) {
        const QList<CloudFileFlagInfo> cloud = takeCloudRequests(list);
        if (!cloud.isEmpty())
            m_cloud->requestCloudThumbnails(cloud, true);
        if (list.isEmpty())
            return;
        if (!m_useUploadRecords)
            m_cloud->queueCheckFileUploaded(tag, pathsOf(list));
    }
    // Locked only after the calls to the cloud manager, so those calls never hold up workers in
    // takeNext.
    QMutexLocker locker(&m_mutex);
    enqueue(tag, list);
}

void MultiQueue::push(const QString &tag, QList<ThumbnailRequest> first,
                      QList<ThumbnailRequest> second, QList<ThumbnailRequest> third,
                      QList<ThumbnailRequest> fourth)
{
    if (m_cloud && !tag.isEmpty()) {
        QList<CloudFileFlagInfo> cloud = takeCloudRequests(first);
        cloud += takeCloudRequests(second);
        cloud += takeCloudRequests(third);
        cloud += takeCloudRequests(fourth);
        if (!cloud.isEmpty())
            m_cloud->requestCloudThumbnails(cloud, true);
        // Read after the cloud ids are out of the lists, so none of them reaches the upload check.
        const QStringList unchecked = pathsOf(first) + pathsOf(third);
        if (!m_useUploadRecords && !unchecked.isEmpty())
            m_cloud->queueCheckFileUploaded(tag, unchecked);
    }
    if (first.isEmpty() && second.isEmpty() && third.isEmpty() && fourth.isEmpty())
        return;
    // One lock over all four lists keeps another push or a taking worker from slipping in between
    // them, so their urgency order holds in the queue.
    QMutexLocker locker(&m_mutex);
    enqueue(tag, first);
    enqueue(tag, second);
    enqueue(tag, third);
    enqueue(tag, fourth);
}

// The caller holds m_mutex, which is not recursive: locking it again here would deadlock.
void MultiQueue::enqueue(const QString &tag, const QList<ThumbnailRequest> &list)
{
    for (const ThumbnailRequest &request : list) {
        // Every pending entry is also known, so one look answers "anywhere".
        const QPair<QString, QString> key(tag, request.path);
        if (m_known.contains(key))
            continue;
        m_known.insert(key);
        m_pending.push_back(Entry { tag, request.path, request.edge });
        m_cond.wakeOne();
    }
}

void MultiQueue::remove(const QString &path)
{
    qint64 fileId = 0;
    if (m_cloud && parseCloudFileId(path, &fileId))
        m_cloud->cancelCloudThumbnailRequests({ fileId });
    if (m_cloud && !m_useUploadRecords)
        m_cloud->cancelCheckFileUploaded({ path });
    QMutexLocker locker(&m_mutex);
    forget([&path](const QString &known) { return known == path; });
}

// Unlike remove, this cancels nothing at the cloud manager; it only drops queue entries.
void MultiQueue::removeAll(const QSet<QString> &paths)
{
    if (paths.isEmpty())
        return;
    QMutexLocker locker(&m_mutex);
    forget([&paths](const QString &known) { return paths.contains(known); });
}

// Runs under the caller's lock. Both containers have to lose the path: left in m_known alone, it
// would block every later push of it under that tag.
template<typename Gone> void MultiQueue::forget(Gone gone)
{
    m_pending.remove_if([&gone](const Entry &entry) { return gone(entry.path); });
    for (auto it = m_known.begin(); it != m_known.end();) {
        if (gone(it->second))
            it = m_known.erase(it);
        else
            ++it;
    }
}

int MultiQueue::count(const QString &tag) const
{
    QMutexLocker locker(&m_mutex);
    // Counts known entries, so those a worker has already taken are included.
    return int(
        std::count_if(m_known.begin(), m_known.end(),
                      [&tag](const QPair<QString, QString> &key) { return key.first == tag; }));
}

void MultiQueue::clear()
{
    if (m_cloud) {
        m_cloud->clearCloudThumbnailQueue();
        if (!m_useUploadRecords)
            m_cloud->clearCheckFileUploadedQueue();
    }
    QMutexLocker locker(&m_mutex);
    m_pending.clear();
    m_known.clear();
}

void MultiQueue::wakeAll()
{
    QMutexLocker locker(&m_mutex);
    m_cond.wakeAll();
}

QStringList MultiQueue::pendingPaths() const
{
    QMutexLocker locker(&m_mutex);
    QStringList paths;
    for (const Entry &entry : m_pending)
        paths.append(entry.path);
    return paths;
}
