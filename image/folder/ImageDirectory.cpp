/*
 * Keeps the ordered list of picture names for one folder and renews it when the folder changes.
 * init opens the folder and can start a ListFolderThread and a file-system watcher; a directory
 * change asks the worker for another pass, and its onUpdate comes back to onFolderFilesUpdated on
 * the model's thread. A non-empty result is taken over as it stands, while an empty one makes
 * sortFileList order the names here, by the cloud drive's sort column or in natural order. m_files
 * has no lock of its own and belongs to the model's thread.
 */
#include "image/folder/ImageDirectory.h"

#include "foundation/core/FunctionTraceScope.h"
#include "foundation/folders/NaturalCompare.h"
#include "foundation/folders/PvFolderListTool.h"
#include "image/folder/ListFolderThread.h"
#include "image/folder/PictureFileListing.h"
#include "image/folder/ShellFolderOrderProvider.h"
#include "image/formats/ImageFormats.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <algorithm>
#include <vector>

namespace {

constexpr int kWorkerStopWaitMs = 500;
// Picks the sort key out of the flags: QDir's two low key bits, 0x80 for QDir::Type and 0x100 for
// creation time. QDir::Reversed, 0x08, falls outside, so Time | Reversed, 0x09, still gives the
// key 0x01.
constexpr int kSortKeyMask = 0x183;
// QDir has no key for creation time, so this takes a bit that its sort flags leave free.
constexpr int kByCreationTime = 0x100;

// One file while the cloud drive's order is applied.
struct QDirSortItem
{
    QString name;
    QString suffix;
    QFileInfo info;
    qint64 created = 0;
    qint64 modified = 0;
    qint64 size = 0;
};

// Negative when a is the newer: 200 against 100 gives -1, so the file of time 200 sorts first.
int compareNewestFirst(qint64 a, qint64 b)
{
    return a < b ? 1 : (a > b ? -1 : 0);
}

// The key in the style of QDir::SortFlags, then natural order. The natural comparison is total
// (identical names only compare equal), so the order never depends on the input order.
class QDirSortItemComparator
{
public:
    explicit QDirSortItemComparator(int flags)
        : m_flags(flags)
    {
    }

    bool operator()(const QDirSortItem &a, const QDirSortItem &b) const
    {
        PHOTO_TRACE_FUNCTION();
        int r = compareByKey(a, b);
        if (r == 0)
            r = naturalCompare(a.name, b.name);
        // Reversed turns the name tie-break round together with the key, so files of equal size
        // then run in descending natural order.
        return (m_flags & QDir::Reversed) ? r > 0 : r < 0;
    }

    int key() const { return m_flags & kSortKeyMask; }

    // Name and type can be told from the bare name, so only the time and size keys make
    // sortFileList go to the files.
    bool needsFileInformation() const
    {
        return key() == QDir::Time || key() == QDir::Size || key() == kByCreationTime;
    }

private:
    int compareByKey(const QDirSortItem &a, const QDirSortItem &b) const
    {
        switch (key()) {
        case QDir::Time:
            return compareNewestFirst(a.modified, b.modified);
        case kByCreationTime:
            return compareNewestFirst(a.created, b.created);
        case QDir::Size:
            return a.size > b.size ? 1 : (a.size < b.size ? -1 : 0);
        case QDir::Type:
            // Both item makers lower-case the suffix, so a case-sensitive comparison still puts
            // JPG and jpg together.
            return QString::compare(a.suffix, b.suffix, Qt::CaseSensitive);
        // Name order has no key of its own; 0 leaves the whole decision to the natural comparison.
        default:
            return 0;
        }
    }

    int m_flags;
};

// The cloud drive stores its sort column and direction; this maps them onto the comparator.
int sortFlagsForCloudColumn(quint16 column, int forward)
{
    const bool on = forward != 0;
    switch (column) {
    case 0:
        return on ? QDir::Name : QDir::Name | QDir::Reversed;
    case 1:
        return on ? QDir::Time : QDir::Time | QDir::Reversed;
    case 2:
        return on ? QDir::Type : QDir::Type | QDir::Reversed;
    // compareByKey puts small files first, so forward needs Reversed here: for sizes 5 and 9 the
    // key compares as -1, the reversed test r > 0 fails, and 9 comes before 5.
    case 3:
        return on ? QDir::Size | QDir::Reversed : QDir::Size;
    case 4:
        return on ? kByCreationTime : kByCreationTime | QDir::Reversed;
    // An unknown column falls back to ascending names and ignores the direction.
    default:
        return QDir::Name;
    }
}

// Linux file systems without a birth time give the time of the last status change instead.
qint64 creationTimeMs(const QFileInfo &info)
{
    const QDateTime birth = info.birthTime();
    return (birth.isValid() ? birth : info.metadataChangeTime()).toMSecsSinceEpoch();
}

QDirSortItem itemFromInfo(const QFileInfo &info)
{
    return { info.fileName(),
             info.suffix().toLower(),
             info,
             creationTimeMs(info),
             info.lastModified().toMSecsSinceEpoch(),
             info.size() };
}

// For the name and type keys only; the times and the size stay 0 and must not be compared.
QDirSortItem itemFromName(const QString &name)
{
    return { name, QFileInfo(name).suffix().toLower(), QFileInfo(), 0, 0, 0 };
}

std::unique_ptr<FolderOrderProvider> makeShellOrder()
{
    return std::make_unique<ShellFolderOrderProvider>();
}

} // namespace

// m_nameFilter is built from m_nameFilters, so the latter must stay declared first in the class.
ImageDirectory::ImageDirectory(const ImageFormats &formats,
                               OrderProviderFactory orderProviderFactory)
    : m_nameFilters(formats.nameFilters())
    , m_nameFilter(m_nameFilters)
    , m_orderProviderFactory(orderProviderFactory ? std::move(orderProviderFactory)
                                                  : OrderProviderFactory(makeShellOrder))
{
}

ImageDirectory::~ImageDirectory()
{
    m_folder.reset();
    stopWorker();
}

// Returns true even for a folder that does not exist.
bool ImageDirectory::init(const QString &path, bool listInBackground, bool watch)
{
    PHOTO_TRACE_FUNCTION();
    m_folder = std::make_unique<QDir>(path);
    if (listInBackground)
        startWorker(path);
    if (watch)
        this->watch(m_folder->absolutePath());
    return true;
}

void ImageDirectory::startWorker(const QString &path)
{
    stopWorker();
    m_worker = std::make_unique<ListFolderThread>(m_nameFilters, m_orderProviderFactory());
    // The path and the connection must be in place before start, because run reads m_path without
    // a lock and may soon emit onUpdate. The pass requested here waits in the semaphore until the
    // thread runs.
    m_worker->setPath(path);
    m_worker->requestPass();
    connect(m_worker.get(), &ListFolderThread::onUpdate, this,
            &ImageDirectory::onFolderFilesUpdated);
    m_worker->start(QThread::InheritPriority);
}

// A pass may be inside a slow file-manager query: give it a moment to finish, then join it
// for good; the worker never outlives its model.
void ImageDirectory::stopWorker()
{
    if (!m_worker)
        return;
    // Disconnecting stops new updates from reaching the model, but one already queued may still
    // arrive, which is why onFolderFilesUpdated tests m_worker.
    m_worker->disconnect();
    m_worker->requestQuit();
    m_worker->waitFinished(kWorkerStopWaitMs);
    m_worker.reset();
}

void ImageDirectory::watch(const QString &path)
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        // Queued, so the slot runs from the event loop and not inside the watcher's own signal.
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
                &ImageDirectory::onDirectoryChanged, Qt::QueuedConnection);
    }
    if (!m_watcher->directories().contains(path) && QFileInfo(path).isDir())
        m_watcher->addPath(path);
    m_watching = true;
}

void ImageDirectory::setWatching(bool on)
{
    if (on == m_watching || !m_folder)
        return;
    if (on) {
        // Changes made while the watch was off went unreported, so the names are read anew; they
        // stay in file-system order until the pass requested below reports.
        m_files = listPictureFileNames(m_folder->path(), m_nameFilter);
        if (m_worker)
            m_worker->requestPass();
        watch(m_folder->absolutePath());
    } else {
        m_watching = false;
        if (m_watcher && m_watcher->directories().contains(m_folder->absolutePath()))
            m_watcher->removePath(m_folder->absolutePath());
    }
}

QString ImageDirectory::absolutePath() const
{
    return m_folder ? m_folder->absolutePath() : QString();
}

QString ImageDirectory::absoluteFilePath(const QString &name) const
{
    return m_folder ? m_folder->absoluteFilePath(name) : QString();
}

QStringList ImageDirectory::files() const
{
    return m_files;
}

bool ImageDirectory::hasFileWithSuffix(const QString &suffix) const
{
    // The suffix is compared without its dot: pass "jpg", not ".jpg".
    const QString wanted = suffix.toLower();
    return std::any_of(m_files.cbegin(), m_files.cend(), [&wanted](const QString &name) {
        return QFileInfo(name).suffix().toLower() == wanted;
    });
}

QStringList ImageDirectory::listPictureFilesFiltered(const QString &folder) const
{
    if (!m_worker)
        return {};
    return m_worker->order().listPictureFilesWithEntryList(folder, m_worker->nameFilters());
}

QStringList ImageDirectory::sortedSubFolders(const QString &folder) const
{
    return m_worker ? m_worker->order().sortedSubFolders(folder) : QStringList();
}

void ImageDirectory::sortFileList()
{
    PHOTO_TRACE_FUNCTION();
    if (m_files.isEmpty() && m_folder)
        m_files = listPictureFileNames(m_folder->path(), m_nameFilter);
    if (!m_worker || !m_worker->order().isCloudDriveCache()) {
        PvFolderListTool::sortNatural(m_files, 0);
        return;
    }
    quint16 column = 0;
    int forward = 1;
    m_worker->order().sortKey(&column, &forward);
    const QDirSortItemComparator comparator(sortFlagsForCloudColumn(column, forward));

    std::vector<QDirSortItem> items;
    if (comparator.needsFileInformation()) {
        // The worker gathers infos only after it has emitted onUpdate, and only for a non-empty
        // list, so they can be empty here; the files are then read on this thread.
        QFileInfoList infos = m_worker->infos();
        if (infos.isEmpty() && m_folder)
            infos
                = fileInfos(m_folder->path(), listPictureFileNames(m_folder->path(), m_nameFilter));
        items.reserve(size_t(infos.size()));
        for (const QFileInfo &info : qAsConst(infos))
            items.push_back(itemFromInfo(info));
    } else {
        items.reserve(size_t(m_files.size()));
        for (const QString &name : qAsConst(m_files))
            items.push_back(itemFromName(name));
    }
    std::stable_sort(items.begin(), items.end(), comparator);
    // The list is rebuilt from the items, so under a time or size key its names come from the file
    // information, not from the earlier m_files.
    m_files.clear();
    for (const QDirSortItem &item : items)
        m_files.append(item.name);
}

void ImageDirectory::onDirectoryChanged(const QString &)
{
    // Goes out before the new list exists; filesRefreshed follows once the pass has reported.
    emit directoryRefreshed();
    if (m_worker)
        m_worker->requestPass();
}

void ImageDirectory::onFolderFilesUpdated()
{
    const QStringList listed = m_worker ? m_worker->files() : QStringList();
    if (!listed.isEmpty()) {
        // Background listing stays off in this init, because startWorker would destroy the worker
        // that has just reported.
        if (!m_folder || m_worker->path() != m_folder->absolutePath())
            init(m_worker->path(), false, true);
        m_files = listed;
    } else {
        // The worker left the order to the model, as it does for the cloud drive's cache, or found
        // no matching files.
        sortFileList();
    }
    emit filesRefreshed();
}
