/*
 * Keeps a list of inotify watches and runs the loop that passes the kernel's raw records on. Other
 * threads change the list under the watch mutex and reach the loop through two eventfds, one for
 * refresh and one for quit. The loop sleeps in poll without a timeout, so clearing the running
 * flag alone would not end it. Records are not parsed here; watchOf turns a record's descriptor
 * back into a folder and user, and forgetWatch removes the entries of a watch the kernel has
 * dropped.
 */
#include "system/monitor/MonitorThread.h"

#include "foundation/core/LogFacade.h"
#include "system/monitor/KMonitorCenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// A read from inotify fails when the next record does not fit. The longest takes 272 bytes (a
// 16-byte header and a 256-byte name field), so one read has room for at least 120 records.
constexpr int kReadBufferSize = 32768;
// Creating a file or writing to it brings no record, only closing it after writing or moving it
// in. IN_ONLYDIR makes the add fail when the path is not a folder.
constexpr uint32_t kWatchMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR;

void signalEvent(int fd)
{
    // An eventfd takes exactly eight bytes and adds them to its counter. EAGAIN means the counter
    // is full, so a wake-up is already pending and nothing is lost.
    const uint64_t one = 1;
    if (fd >= 0 && ::write(fd, &one, sizeof one) < 0 && errno != EAGAIN)
        logWriteFmt(2, "", 0, "MonitorThread::signalEvent", "photo", "eventfd write failed[%s]",
                    std::strerror(errno), kLogEnd);
}

void drainEvent(int fd)
{
    uint64_t count = 0;
    // One read returns the whole count and sets it to zero, and the next fails with EAGAIN and
    // ends the loop. Three refreshes before a wake-up are thus answered by one rebuild.
    while (::read(fd, &count, sizeof count) > 0) { }
}

} // namespace

MonitorThread::MonitorThread(KMonitorCenter &center)
    : m_center(center)
    , m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    , m_refreshEvent(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    , m_quitEvent(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (!m_inotify.valid() || !m_refreshEvent.valid() || !m_quitEvent.valid())
        logWriteFmt(1, "", 0, "MonitorThread::MonitorThread", "photo", "no change notification[%s]",
                    std::strerror(errno), kLogEnd);
}

MonitorThread::~MonitorThread()
{
    stop();
    wait(2000);
}

bool MonitorThread::addWatch(const QString &userId, const QString &folder)
{
    QMutexLocker locker(&m_watchMutex);
    // Walks backwards because dropWatchAt removes the entry and shifts those after it. The other
    // walks that remove entries do the same.
    for (int i = m_watches.size() - 1; i >= 0; --i) {
        if (m_watches[i].userId != userId)
            dropWatchAt(i);
    }
    for (const Watch &watch : qAsConst(m_watches)) {
        if (watch.folder == folder && watch.userId == userId)
            return false;
    }
    if (userId.isEmpty() || !QFileInfo(folder).isDir() || !m_inotify.valid())
        return false;
    // The kernel returns the same descriptor for a folder it already watches, so a second spelling
    // of the path becomes a second entry with an equal descriptor.
    const int descriptor
        = ::inotify_add_watch(m_inotify.get(), QFile::encodeName(folder).constData(), kWatchMask);
    if (descriptor < 0) {
        logWriteFmt(2, "", 0, "MonitorThread::addWatch", "photo",
                    "inotify_add_watch failed! monitorPath=%s, error=%s", qUtf8Printable(folder),
                    std::strerror(errno), kLogEnd);
        return false;
    }
    m_watches.append({ descriptor, folder, userId });
    return true;
}

void MonitorThread::removeWatch(const QString &folder)
{
    QMutexLocker locker(&m_watchMutex);
    for (int i = m_watches.size() - 1; i >= 0; --i) {
        if (m_watches[i].folder == folder)
            dropWatchAt(i);
    }
}

// With reAdd, the entry of a folder that still exists is kept as it is, without a new call to the
// kernel; entries whose folder is gone are logged and dropped. Without reAdd the list ends up
// empty.
void MonitorThread::rebuildWatches(bool reAdd)
{
    QMutexLocker locker(&m_watchMutex);
    for (int i = m_watches.size() - 1; i >= 0; --i) {
        if (reAdd && QFileInfo(m_watches[i].folder).isDir())
            continue;
        if (reAdd)
            logWriteFmt(2, "", 0, "MonitorThread::rebuildWatches", "photo",
                        "watched folder gone[%s]", qUtf8Printable(m_watches[i].folder), kLogEnd);
        dropWatchAt(i);
    }
}

void MonitorThread::dropWatchAt(int index)
{
    // Copied out before the entry is removed, since the search below must see only the entries
    // that remain.
    const int descriptor = m_watches[index].descriptor;
    m_watches.remove(index);
    // Two spellings of one folder share the kernel's watch: it goes with the last of them.
    for (const Watch &watch : qAsConst(m_watches)) {
        if (watch.descriptor == descriptor)
            return;
    }
    ::inotify_rm_watch(m_inotify.get(), descriptor);
}

void MonitorThread::refresh()
{
    signalEvent(m_refreshEvent.get());
}

void MonitorThread::stop()
{
    // The flag is cleared before the event is signalled, so the loop finds it cleared when it
    // wakes. Dropping the watches comes last and does not wait for the loop to end.
    MonitorWorker::stop();
    signalEvent(m_quitEvent.get());
    rebuildWatches(false);
}

bool MonitorThread::watchOf(int descriptor, QString *folder, QString *userId) const
{
    QMutexLocker locker(&m_watchMutex);
    // When two spellings share a descriptor, the entry added first gives the folder, so the
    // records of both are reported under that one spelling.
    for (const Watch &watch : m_watches) {
        if (watch.descriptor == descriptor) {
            *folder = watch.folder;
            *userId = watch.userId;
            return true;
        }
    }
    return false;
}

bool MonitorThread::isWatched(const QString &userId, const QString &folder) const
{
    QMutexLocker locker(&m_watchMutex);
    for (const Watch &watch : m_watches) {
        if (watch.folder == folder && watch.userId == userId)
            return true;
    }
    return false;
}

QVector<QPair<QString, QString>> MonitorThread::watches() const
{
    QMutexLocker locker(&m_watchMutex);
    QVector<QPair<QString, QString>> pairs;
    for (const Watch &watch : m_watches)
        pairs.append({ watch.userId, watch.folder });
    return pairs;
}

void MonitorThread::forgetWatch(int descriptor)
{
    QMutexLocker locker(&m_watchMutex);
    for (int i = m_watches.size() - 1; i >= 0; --i) {
        if (m_watches[i].descriptor != descriptor)
            continue;
        logWriteFmt(2, "", 0, "MonitorThread::forgetWatch", "photo", "watched folder gone[%s]",
                    qUtf8Printable(m_watches[i].folder), kLogEnd);
        // No inotify_rm_watch here, unlike in dropWatchAt: the descriptor is no longer the
        // kernel's. Every entry sharing it goes, whichever spelling it holds.
        m_watches.remove(i);
    }
}

void MonitorThread::run()
{
    // A quit meant for an earlier run is not this run's.
    drainEvent(m_quitEvent.get());
    pollfd waits[3] = { { m_inotify.get(), POLLIN, 0 },
                        { m_refreshEvent.get(), POLLIN, 0 },
                        { m_quitEvent.get(), POLLIN, 0 } };
    while (m_running.load()) {
        if (::poll(waits, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            logWriteFmt(1, "", 0, "MonitorThread::run", "photo", "wait failed[%s]",
                        std::strerror(errno), kLogEnd);
            break;
        }
        // Quit is tested first, so records still unread are left in the descriptor when the loop
        // ends. A refresh comes before the read, so folders that are gone are off the list before
        // new records are passed on.
        if (waits[2].revents != 0)
            break;
        if (waits[1].revents != 0) {
            drainEvent(m_refreshEvent.get());
            rebuildWatches(true);
        }
        if (waits[0].revents != 0)
            readChanges();
    }
}

void MonitorThread::readChanges()
{
    // Each read gets a buffer of its own, because the buffer is moved into the queue and may still
    // wait there when the next read happens.
    QByteArray buffer(kReadBufferSize, Qt::Uninitialized);
    const ssize_t length = ::read(m_inotify.get(), buffer.data(), size_t(buffer.size()));
    if (length < 0) {
        if (errno != EAGAIN && errno != EINTR)
            logWriteFmt(2, "", 0, "MonitorThread::readChanges", "photo", "read failed[%s]",
                        std::strerror(errno), kLogEnd);
        return;
    }
    // The records go as they are; an empty read is a lost batch, which the message thread
    // answers with a rescan like an overflow.
    buffer.truncate(int(length));
    MonitorChange change;
    change.buffer = std::move(buffer);
    m_center.postChange(std::move(change));
}
