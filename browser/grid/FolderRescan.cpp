/*
 * Lists a watched folder again after it changed: a change starts a timer, its timeout starts a
 * listing thread, the batches gather in m_paths, and the end signal hands them on as one list. A
 * running listing is detached and told to stop, never waited for.
 */
#include "browser/grid/FolderRescan.h"

#include "browser/grid/PvFilesWidgetThread.h"

namespace {
constexpr int kQuietMs = 300;
} // namespace

FolderRescan::FolderRescan(QSharedPointer<ImageDirectory> directory, QObject *parent)
    : QObject(parent)
    , m_directory(std::move(directory))
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &FolderRescan::startListing);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &FolderRescan::onFolderChanged);
}

FolderRescan::~FolderRescan()
{
    stopListing();
}

void FolderRescan::watch(const QString &folder)
{
    stop();
    // m_folder stays empty when the folder cannot be watched.
    if (folder.isEmpty() || !m_watcher.addPath(folder))
        return;
    m_folder = folder;
}

void FolderRescan::stop()
{
    m_quiet.stop();
    stopListing();
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_folder.clear();
}

void FolderRescan::onFolderChanged(const QString &folder)
{
    // Starting a running timer restarts it, so changes at 0, 200 and 400 ms give one listing at
    // about 700 ms.
    if (folder == m_folder)
        m_quiet.start();
}

void FolderRescan::startListing()
{
    stopListing();
    auto *thread = new PvFilesWidgetThread(m_directory, m_folder);
    connect(thread, &PvFilesWidgetThread::getCurrentFiles, this, &FolderRescan::takeBatch);
    connect(thread, &PvFilesWidgetThread::currentDirFinished, this, &FolderRescan::takeEnd);
    m_thread = thread;
    thread->start(QThread::InheritPriority);
}

void FolderRescan::stopListing()
{
    m_paths.clear();
    PvFilesWidgetThread *thread = m_thread;
    if (!thread)
        return;
    // Disconnected first, so that the old thread's later batches do not mix with those of the next
    // listing.
    disconnect(thread, nullptr, this, nullptr);
    thread->requestStop();
    connect(thread, &QThread::finished, thread, &QObject::deleteLater, Qt::UniqueConnection);
    // A thread that ended before the connection was made sends no further finished signal, so it
    // is deleted from here.
    if (thread->isFinished())
        thread->deleteLater();
    m_thread.clear();
}

void FolderRescan::takeBatch(const QStringList &paths, const QString &folder)
{
    if (folder == m_folder)
        m_paths += paths;
}

void FolderRescan::takeEnd(const QString &folder)
{
    if (folder != m_folder)
        return;
    // Copied because stopListing clears m_paths; the clean-up precedes the signal, so a receiver
    // may call watch or stop.
    const QStringList paths = m_paths;
    stopListing();
    emit listed(folder, paths);
}
