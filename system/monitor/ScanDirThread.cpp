#include "system/monitor/ScanDirThread.h"

#include "cloud/backup/PUploadRecordMgr.h"
#include "foundation/settings/PictureFileHelpers.h"
#include "system/monitor/KMonitorCenter.h"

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
        QString userId;
        QString folder;
        if (!m_center.takeScan(userId, folder, m_running) || userId.isEmpty() || folder.isEmpty())
            continue;
        QStringList files;
        scanFolder(userId, folder, files);
        if (!files.isEmpty())
            emit uploadTask(userId, folder, files);
    }
}

void ScanDirThread::scanFolder(const QString &userId, const QString &folder, QStringList &out) const
{
    if (userId.isEmpty() || !QDir(folder).exists())
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Unsorted);
    const QDateTime settledBefore = QDateTime::currentDateTimeUtc().addMSecs(-m_settleMs);
    QStringList candidates;
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (MultiHelper::isSupportedImageFile(path)
            && entry.lastModified().toUTC() <= settledBefore)
            candidates.append(path);
    }
    const QList<bool> recorded = PUploadRecordMgr::backupRecordedFlags(userId, candidates);
    if (recorded.size() != candidates.size())
        return;
    for (int i = 0; i < candidates.size(); ++i) {
        if (!recorded[i])
            out.append(candidates[i]);
    }
}
