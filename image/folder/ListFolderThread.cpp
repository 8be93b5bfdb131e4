/*
 * Runs listing passes for one folder on a thread of its own. The semaphore m_work carries the
 * requests: run sleeps on it, makes one pass for each permit and leaves when m_quit is set. Names
 * and file information go out as copies under m_lock, while m_finished tells the owner that the
 * loop has ended.
 */
#include "image/folder/ListFolderThread.h"

#include "foundation/core/LogFacade.h"
#include "foundation/folders/PvFolderListTool.h"
#include "image/folder/PictureFileListing.h"
#include "image/folder/SanitizedLocker.h"

#include <QDir>

ListFolderThread::ListFolderThread(const QStringList &nameFilters,
                                   std::unique_ptr<FolderOrderProvider> order)
    : m_nameFilters(nameFilters)
    , m_nameFilter(nameFilters)
    , m_order(std::move(order))
{
}

// Needs requestQuit first if the thread was started, or wait would block on a run still waiting
// for work.
ListFolderThread::~ListFolderThread()
{
    wait();
    markSyncAcquired(this);
}

void ListFolderThread::setPath(const QString &path)
{
    m_path = path;
}

QString ListFolderThread::path() const
{
    return m_path;
}

void ListFolderThread::requestPass()
{
    // Only the model's thread releases work, so the check cannot race another release.
    if (m_work.available() == 0)
        m_work.release();
}

void ListFolderThread::requestQuit()
{
    // Set before the release, so that a run woken by it sees the flag and makes no further pass.
    m_quit = true;
    m_work.release();
}

bool ListFolderThread::waitFinished(int timeoutMs)
{
    return m_finished.tryAcquire(1, timeoutMs);
}

QStringList ListFolderThread::files() const
{
    SanitizedReadLocker locker(&m_lock);
    return m_files;
}

QFileInfoList ListFolderThread::infos() const
{
    SanitizedReadLocker locker(&m_lock);
    return m_infos;
}

const FolderOrderProvider &ListFolderThread::order() const
{
    return *m_order;
}

const QStringList &ListFolderThread::nameFilters() const
{
    return m_nameFilters;
}

void ListFolderThread::run()
{
    logWriteFmt(3, "", 0, "ListFolderThread::run", "photo", "begin", kLogEnd);
    m_work.acquire();
    while (!m_quit) {
        QStringList list = m_order->explorerOrderedFiles(m_path, m_nameFilters);
        if (list.isEmpty())
            list = listFolderItself();
        {
            SanitizedWriteLocker locker(&m_lock);
            m_files = list;
        }
        emit onUpdate();
        if (!list.isEmpty()) {
            // Gathered after the signal, so the names reach the model without waiting for this
            // second scan.
            const QFileInfoList infos
                = fileInfos(m_path, listPictureFileNames(m_path, m_nameFilter));
            SanitizedWriteLocker locker(&m_lock);
            m_infos = infos;
        }
        m_work.acquire();
    }
    markSyncReleased(this);
    m_finished.release();
}

QStringList ListFolderThread::listFolderItself()
{
    // An empty list hands the cloud drive's order over to the model's sortFileList.
    if (m_order->isCloudDriveCache() || !QDir(m_path).exists())
        return {};
    QStringList names = listPictureFileNames(m_path, m_nameFilter);
    PvFolderListTool::sortNatural(names, 0);
    m_order->setOrderKind(ByName, 0);
    return names;
}
