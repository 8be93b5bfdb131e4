#include "actions/workers/PvMultiDeletePicThread.h"

#include "actions/seams/TopMenuCloud.h"
#include "platform/shell/Trash.h"

PvMultiDeletePicThread::PvMultiDeletePicThread(const QStringList &files, const QString &folder,
                                               bool cloud, const QList<qint64> &cloudIds,
                                               platform::Trash &trash, TopMenuCloud &cloudManager,
                                               QObject *parent)
    : PvMenuThread(files, folder, parent)
    , m_cloud(cloud)
    , m_cloudIds(cloudIds)
    , m_trash(trash)
    , m_cloudManager(cloudManager)
{
}

void PvMultiDeletePicThread::run()
{
    if (m_cloud) {
        m_cloudManager.remove(m_cloudIds, true);
        return;
    }
    // A file held open elsewhere may be free by the time the others are done. What still stays
    // is only counted: it is never deleted for good.
    m_filesLeft = trashEach(trashEach(files())).size();
}

// The files that did not go; stops (and leaves the rest uncounted) when asked to.
QStringList PvMultiDeletePicThread::trashEach(const QStringList &files)
{
    QStringList left;
    for (const QString &file : files) {
        if (isStopped())
            return {};
        if (!m_trash.moveToTrash(file))
            left << file;
    }
    return left;
}
