/*
 * Pastes the clipboard's files into one folder on the worker's thread. run() empties the set of
 * source folders and starts the loop, in which pasteOne() places one file at a time; a failure is
 * counted, and a successful move records the folder it came from. The mutex guards that set
 * against readers on other threads, while the failure count is atomic.
 */
#include "actions/workers/PvMultiPastePicThread.h"

#include "actions/workers/CopyNames.h"
#include "platform/files/NoReplaceFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

namespace {

// Another writer may take each free name the search finds before the file lands there.
constexpr int kNameAttempts = 100;

} // namespace

PvMultiPastePicThread::PvMultiPastePicThread(const ClipboardFiles &clipboard, const QString &folder,
                                             QObject *parent)
    : PvMenuThread(clipboard.files, folder, parent)
    , m_cut(clipboard.cut)
{
}

QSet<QString> PvMultiPastePicThread::touchedFolders() const
{
    QMutexLocker lock(&m_touchedMutex);
    return m_touchedFolders;
}

void PvMultiPastePicThread::run()
{
    if (isStopped() || folder().isEmpty())
        return;
    {
        QMutexLocker lock(&m_touchedMutex);
        m_touchedFolders.clear();
    }
    pasteClipboardFiles(folder());
}

void PvMultiPastePicThread::pasteClipboardFiles(const QString &folder)
{
    for (const QString &source : files()) {
        if (isStopped())
            return;
        if (!pasteOne(source, folder)) {
            ++m_filesFailed;
        } else if (m_cut) {
            QMutexLocker lock(&m_touchedMutex);
            // absolutePath() works on the path text, so it still answers although the file has
            // already moved away.
            m_touchedFolders.insert(QDir::toNativeSeparators(QFileInfo(source).absolutePath()));
        }
    }
}

bool PvMultiPastePicThread::pasteOne(const QString &source, const QString &folder)
{
    const QFileInfo info(source);
    const QString target = QDir(folder).filePath(info.fileName());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString candidate = CopyNames::uniqueCopyName(info.baseName(), target);
        const auto result = m_cut ? platform::NoReplaceFile::move(source, candidate)
                                  : platform::NoReplaceFile::copy(source, candidate);
        // Exists means the candidate was taken after the search, so a new name is searched; other
        // failures end the attempts at once.
        if (result != platform::NoReplaceFile::Exists)
            return result == platform::NoReplaceFile::Done;
    }
    return false;
}
