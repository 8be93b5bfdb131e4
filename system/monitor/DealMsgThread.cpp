/*
 * Turns raw inotify buffers into upload offers for new pictures. run takes a change, readRecords
 * puts the image files it names into m_settling, and offer emits uploadTask for settled files that
 * are still watched and not yet recorded as backed up. Where events were lost or a buffer cannot
 * be read, a rescan of the watched folders takes their place.
 */
#include "system/monitor/DealMsgThread.h"

#include "cloud/backup/PUploadRecordMgr.h"
#include "foundation/settings/PictureFileHelpers.h"
#include "system/monitor/KMonitorCenter.h"
#include "system/monitor/MonitorThread.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <sys/inotify.h>

DealMsgThread::DealMsgThread(KMonitorCenter &center, int settleMs)
    : m_center(center)
    , m_settling(settleMs)
{
}

void DealMsgThread::run()
{
    while (m_running.load()) {
        MonitorChange change;
        if (m_center.takeChange(change, m_settling.msUntilDue(), m_running))
            handleChange(change);
        // Runs even when no change came, so settled files are offered in a quiet folder too.
        offer(m_settling.takeSettled());
    }
    // Files still settling at the stop are dropped without an offer.
    m_settling.clear();
}

void DealMsgThread::handleChange(const MonitorChange &change)
{
    if (!readRecords(change.buffer))
        m_center.rescanWatchedFolders();
}

bool DealMsgThread::readRecords(const QByteArray &buffer)
{
    const int headerSize = int(sizeof(inotify_event));
    bool complete = false;
    for (int offset = 0; buffer.size() - offset >= headerSize;) {
        inotify_event record;
        // Copied because a record inside the byte array need not be aligned for the struct.
        std::memcpy(&record, buffer.constData() + offset, sizeof record);
        if (record.len > uint32_t(buffer.size() - offset - headerSize))
            break;
        const char *name = buffer.constData() + offset + headerSize;
        // Advanced before any continue, so a skipped record is not read again. A 16-byte header
        // with a 16-byte name moves on by 32.
        offset += headerSize + int(record.len);
        complete = true;
        // Tested first, since an overflow record belongs to no watch.
        if (record.mask & IN_Q_OVERFLOW) {
            m_center.rescanWatchedFolders();
            continue;
        }
        if (record.mask & IN_IGNORED) {
            m_center.monitorThread().forgetWatch(record.wd);
            continue;
        }
        QString folder;
        QString userId;
        // Close-after-write and move-in are the events that can leave a finished file under this
        // name.
        if ((record.mask & IN_ISDIR) || !(record.mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
            || record.len == 0 || !m_center.monitorThread().watchOf(record.wd, &folder, &userId))
            continue;
        const QString path = QDir::cleanPath(
            folder + QLatin1Char('/')
            + QFile::decodeName(QByteArray(name, int(strnlen(name, record.len)))));
        if (MultiHelper::isSupportedImageFile(path))
            m_settling.add(userId, folder, path);
    }
    return complete;
}

void DealMsgThread::offer(const QList<SettlingFiles::Settled> &files)
{
    QList<SettlingFiles::Settled> watched;
    for (const SettlingFiles::Settled &file : files) {
        // A folder switched off while its pictures settled offers none of them.
        if (m_center.monitorThread().isWatched(file.userId, file.folder))
            watched.append(file);
    }
    // Groups neighbouring files of one user into one lookup: users A, A, B, A make three.
    for (int start = 0; start < watched.size();) {
        const QString userId = watched[start].userId;
        int end = start;
        QStringList paths;
        while (end < watched.size() && watched[end].userId == userId)
            paths.append(watched[end++].path);
        const QList<bool> recorded = PUploadRecordMgr::backupRecordedFlags(userId, paths);
        // If the flags do not match the paths in number, nothing in the group is offered.
        for (int i = 0; i < recorded.size() && recorded.size() == paths.size(); ++i) {
            if (!recorded[i])
                emit uploadTask(userId, watched[start + i].folder, { paths[i] });
        }
        start = end;
    }
}
