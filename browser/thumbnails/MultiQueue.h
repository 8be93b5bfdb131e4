#pragma once

#include "browser/pictures/ThumbnailRequest.h"
#include "cloud/http/CloudFileFlagInfo.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QWaitCondition>
#include <list>

class PvCloudMgr;

// A thumbnail queue: first in, first out, each (user tag, path) at most once between two clears.
// Cloud ids go to the cloud manager when pushed; the workers take local paths. Owners push,
// remove and clear on the GUI thread; workers take from their pool threads.
class MultiQueue : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        QString tag;
        QString path;
        // As the request gave it: 0 for the workers' own edge.
        int edge = 0;
    };

    MultiQueue(QObject *owner, PvCloudMgr &cloud, bool useUploadRecords);
    // A queue of local pictures only, for owners that send cloud ids and upload checks on
    // themselves: it never talks to the cloud manager.
    explicit MultiQueue(QObject *owner);

    void push(const QString &tag, QList<ThumbnailRequest> list);
    // The most urgent list first; only the first and third go to the upload check.
    void push(const QString &tag, QList<ThumbnailRequest> first, QList<ThumbnailRequest> second,
              QList<ThumbnailRequest> third, QList<ThumbnailRequest> fourth);
    void remove(const QString &path);
    // The same for many paths in one pass over the queue.
    void removeAll(const QSet<QString> &paths);
    int count(const QString &tag) const;
    void clear();
    void wakeAll();

    bool usesUploadRecords() const { return m_useUploadRecords; }

    // For a worker: waits for the next pending entry unless the stop predicate holds. Returns
    // false when it woke without an entry. The predicate is read under the mutex, so a stop set
    // with wakeAll between its check and the wait cannot be missed.
    template<typename StopPredicate> bool takeNext(Entry *entry, StopPredicate stopRequested);

    // The paths waiting, in order (tests and benchmarks read what the owner asked for).
    QStringList pendingPaths() const;

    // Takes the entries naming cloud files out of the list, keeping the others' order.
    static QList<CloudFileFlagInfo> takeCloudRequests(QList<ThumbnailRequest> &list);

private:
    void enqueue(const QString &tag, const QList<ThumbnailRequest> &list);
    template<typename Gone> void forget(Gone gone);
    static QStringList pathsOf(const QList<ThumbnailRequest> &list);

    PvCloudMgr *m_cloud;
    const bool m_useUploadRecords;
    mutable QMutex m_mutex;
    std::list<Entry> m_pending;
    // (tag, path) of every entry since the last clear.
    QSet<QPair<QString, QString>> m_known;
    QWaitCondition m_cond;
};

template<typename StopPredicate>
bool MultiQueue::takeNext(Entry *entry, StopPredicate stopRequested)
{
    QMutexLocker locker(&m_mutex);
    if (m_pending.empty() && !stopRequested())
        m_cond.wait(&m_mutex);
    if (m_pending.empty())
        return false;
    *entry = m_pending.front();
    m_pending.pop_front();
    return true;
}
