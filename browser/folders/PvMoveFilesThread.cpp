/*
 * Moves a list of pictures into one folder on a worker thread, one after the other, and collects
 * source folders and failures on the way. The results are plain members without a lock, so they
 * may be read only after the thread has finished.
 */
#include "browser/folders/PvMoveFilesThread.h"

#include "browser/folders/UniqueCopyPath.h"
#include "foundation/core/PhotoLog.h"
#include "platform/files/NoReplaceFile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

PvMoveFilesThread::PvMoveFilesThread(const QString &targetFolder, const QStringList &files,
                                     QObject *parent)
    : QThread(parent)
    , m_targetFolder(QDir::toNativeSeparators(targetFolder))
    , m_files(files)
{
}

PvMoveFilesThread::~PvMoveFilesThread()
{
    m_stopRequested = true;
    wait();
}

void PvMoveFilesThread::stop()
{
    m_stopRequested = true;
}

QString PvMoveFilesThread::targetFolder() const
{
    return m_targetFolder;
}

QSet<QString> PvMoveFilesThread::sourceFolders() const
{
    return m_sourceFolders;
}

QStringList PvMoveFilesThread::failedFiles() const
{
    return m_failedFiles;
}

void PvMoveFilesThread::run()
{
    // With no such folder or no files, the thread ends with both result lists empty.
    if (!QFileInfo(m_targetFolder).isDir() || m_files.isEmpty())
        return;
    for (const QString &file : m_files) {
        // Pictures not reached after a stop appear in neither result.
        if (m_stopRequested)
            return;
        moveOne(file);
    }
}

void PvMoveFilesThread::moveOne(const QString &file)
{
    using platform::NoReplaceFile;
    const QFileInfo info(file);
    const QDir target(m_targetFolder);
    // Without this test a picture dropped on its own folder would find its name taken, by itself,
    // and be renamed to a copy name.
    if (QDir::cleanPath(info.absolutePath()) == target.absolutePath())
        return;
    const QString wanted = QDir::toNativeSeparators(target.filePath(info.fileName()));
    // The move itself is passed in as the attempt at a name, and an empty result means that the
    // picture was not moved.
    const QString moved = uniqueCopyPath(info.baseName(), wanted, [&](const QString &to) {
        return NoReplaceFile::move(file, to, &m_stopRequested);
    });
    if (moved.isEmpty()) {
        photoLog(1, "PvMoveFilesThread::run", "photo", "move failed[file:%s][reason:%s]", file,
                 qt_error_string(errno));
        m_failedFiles.append(file);
    }
    m_sourceFolders.insert(QDir::toNativeSeparators(info.path()));
}
