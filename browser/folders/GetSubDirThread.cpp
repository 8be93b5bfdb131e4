/*
 * Walks the sorted sub-folders of one folder on a worker thread and signals each with its own
 * sub-folder count, tree position and indent. The stop flag is looked at before the listing and
 * before each child, so a listing already running is completed first.
 */
#include "browser/folders/GetSubDirThread.h"

#include "foundation/helpers/FileHelpers.h"
#include "foundation/settings/PSettings.h"
#include "image/folder/ImageDirectory.h"
#include "platform/suite/DpiScale.h"

#include <QDir>

namespace {

constexpr int kLevelIndent = 8;

} // namespace

GetSubDirThread::GetSubDirThread(const PSettings &settings,
                                 QSharedPointer<ImageDirectory> directory, const QString &path,
                                 int index, int indent, QObject *parent)
    : QThread(parent)
    , m_directory(std::move(directory))
    , m_path(path)
    , m_maxList(settings.maxList())
    , m_index(index)
    // The screen is read here, on the caller's thread.
    , m_childIndent(indent + dpiScaled(kLevelIndent))
{
}

GetSubDirThread::~GetSubDirThread()
{
    // The flag goes up before the wait, or the wait would last for the whole listing; run() uses
    // the members, so they must outlive it.
    m_stopRequested = true;
    wait();
}

void GetSubDirThread::stop()
{
    m_stopRequested = true;
}

void GetSubDirThread::run()
{
    if (!m_stopRequested && m_directory)
        reportSubFolders();
    // Also sent after a stop or without a directory, so it does not prove that the listing is
    // complete.
    emit subDirFinished();
}

void GetSubDirThread::reportSubFolders()
{
    const QStringList names = m_directory->sortedSubFolders(m_path);
    const bool onlyUsefulLeaves = names.size() > m_maxList;
    // The file system root already ends with its separator.
    const QString prefix = m_path.endsWith(QLatin1Char('/')) ? m_path : m_path + QLatin1Char('/');
    for (const QString &name : names) {
        if (m_stopRequested)
            return;
        const QString child = QDir::toNativeSeparators(prefix + name);
        // Pictures are looked up only for children without sub-folders, and only in a folder over
        // the limit.
        const int subFolderCount = listSubFolders(child).size();
        // A very large folder would flood the tree with empty leaves.
        if (onlyUsefulLeaves && subFolderCount == 0
            && m_directory->listPictureFilesFiltered(child).isEmpty())
            continue;
        // The position advances for reported children only, so skipped leaves make no gaps: from
        // index 4 the reports carry 5, 6 and so on.
        emit subDirPath(child, subFolderCount, ++m_index, m_childIndent);
    }
}
