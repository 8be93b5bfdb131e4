/*
 * Takes one scan request at a time from the center, lists that folder and emits the unrecorded
 * pictures as one task. Pictures too young to offer make it post a follow-up request for the same
 * folder, due one settle time later. The limit of one listing becomes the lower bound of the next,
 * so their time ranges meet without overlapping.
 */
#include "system/monitor/ScanDirThread.h"

#include "cloud/backup/PUploadRecordMgr.h"
#include "foundation/settings/PictureFileHelpers.h"
#include "system/monitor/KMonitorCenter.h"
#include "system/monitor/MonitorThread.h"

#include <QDateTime>
#include <QDir>

ScanDirThread::ScanDirThread(KMonitorCenter &center, int settleMs)
    : m_center(center)
    , m_settleMs(settleMs)
{
}

void ScanDirThread::run()
{
    while (m_running.load()) {
        MonitorScanRequest scan;
        // A folder switched off after its listing was asked for is not listed.
        if (!m_center.takeScan(scan, m_running)
            || !m_center.monitorThread().isWatched(scan.userId, scan.folder))
            continue;
        // With a settle time of 1000 ms and a listing at 12:00:05.000, the limit is 12:00:04.000.
        // A picture changed at 04.000 is a candidate now, while one changed at 04.300 is left for
        // the follow-up, whose changedAfter is 04.000.
        const QDateTime settledBefore = QDateTime::currentDateTimeUtc().addMSecs(-m_settleMs);
        QStringList files;
        if (scanFolder(scan, settledBefore, files))
            m_center.postScan(
                { scan.userId, scan.folder, settledBefore, QDeadlineTimer(m_settleMs) });
        if (!files.isEmpty())
            emit uploadTask(scan.userId, scan.folder, files);
    }
}

bool ScanDirThread::scanFolder(const MonitorScanRequest &scan, const QDateTime &settledBefore,
                               QStringList &out) const
{
    // False also means that no follow-up is posted, so the listings of a vanished folder end here.
    if (scan.userId.isEmpty() || !QDir(scan.folder).exists())
        return false;
    const QFileInfoList entries = QDir(scan.folder)
                                      .entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden
                                                         | QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::Unsorted);
    // A picture dated after now is not being written now; it waits for a record of its own
    // rather than having the folder listed again and again.
    const QDateTime now = settledBefore.addMSecs(m_settleMs);
    bool settling = false;
    QStringList candidates;
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (!MultiHelper::isSupportedImageFile(path))
            continue;
        const QDateTime changed = entry.lastModified().toUTC();
        // The bound is exclusive here and the upper limit below is inclusive, so a picture changed
        // exactly at the limit belongs to the earlier listing alone.
        if (scan.changedAfter.isValid() && changed <= scan.changedAfter)
            continue;
        if (changed <= settledBefore)
            candidates.append(path);
        else
            settling = settling || changed <= now;
    }
    const QList<bool> recorded = PUploadRecordMgr::backupRecordedFlags(scan.userId, candidates);
    // Flags and candidates are matched by index, so a list of another length is not used and this
    // listing offers nothing. The young pictures still get their follow-up.
    if (recorded.size() != candidates.size())
        return settling;
    for (int i = 0; i < candidates.size(); ++i) {
        if (!recorded[i])
            out.append(candidates[i]);
    }
    return settling;
}
