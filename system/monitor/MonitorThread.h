#pragma once

#include "platform/files/FileDescriptor.h"
#include "system/monitor/MonitorWorker.h"

#include <QMutex>
#include <QPair>
#include <QString>
#include <QVector>

class KMonitorCenter;

// Watches the backup folders through one inotify descriptor: each watch covers one folder, not
// its sub-folders, for files closed after writing or moved in. Its loop waits on the descriptor,
// the refresh event and the quit event, and hands every read of change records to the center's
// change queue. Watches may be added and dropped from any thread; the watch lock guards the list.
class MonitorThread : public MonitorWorker
{
public:
    explicit MonitorThread(KMonitorCenter &center);
    ~MonitorThread() override;

    // Watches folder for userId, dropping the watches of any other user first. False when the
    // pair is watched already or the folder cannot be watched.
    bool addWatch(const QString &userId, const QString &folder);
    // Drops the watches of folder, whoever they belong to.
    void removeWatch(const QString &folder);
    // Drops every watch; with reAdd, watches again each folder that still exists.
    void rebuildWatches(bool reAdd);
    // Makes the loop look at its watches again.
    void refresh();
    void stop() override;

    // The folder and user of a watch descriptor; false for one that is not (or no longer) ours.
    bool watchOf(int descriptor, QString *folder, QString *userId) const;
    bool isWatched(const QString &userId, const QString &folder) const;
    // The (user, folder) pairs watched, in the order they were added.
    QVector<QPair<QString, QString>> watches() const;
    // The kernel dropped a watch (its folder went away).
    void forgetWatch(int descriptor);

protected:
    void run() override;

private:
    struct Watch
    {
        int descriptor;
        QString folder;
        QString userId;
    };

    void readChanges();
    // Under the watch lock.
    void dropWatchAt(int index);

    KMonitorCenter &m_center;
    platform::FileDescriptor m_inotify;
    platform::FileDescriptor m_refreshEvent;
    platform::FileDescriptor m_quitEvent;
    mutable QMutex m_watchMutex;
    QVector<Watch> m_watches;
};
