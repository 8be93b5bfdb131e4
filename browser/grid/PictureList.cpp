/*
 * Holds one grid's picture entries and runs the listing that fills them. A source is set with
 * setFolder or setCloudAlbum, which fixes m_key, and then a start method connects a listing
 * thread, or wakes the search of all pictures. Batches arrive in takeFiles or takeCloudPage and go
 * straight into m_entries, except that batches of all pictures pass through the filter services
 * first while a filter is on. takeEnd closes the listing once no filter request is pending, and a
 * folder is watched from then on, with later arrivals merged by takeRescan.
 */
#include "browser/grid/PictureList.h"

#include "browser/grid/AllPicturesSearch.h"
#include "browser/grid/GridHost.h"
#include "browser/grid/PvFilesWidgetThread.h"
#include "cloud/http/Album_Photos_Result.h"
#include "cloud/http/Files_Lists_Result.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/services/LoginState.h"
#include "foundation/services/PictureClassifier.h"
#include "foundation/services/UploadCheck.h"
#include "image/folder/ImageDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {
// Kinds 5 and 2 are also the numbers the listing thread sends along with a cloud page, so
// takeCloudPage can compare them with currentKind().
constexpr int kCloudAlbumKind = 5;
constexpr int kAllCloudKind = 2;
constexpr int kAllPicturesKind = 0;
// These are positions handed to the host's filterIndex(); an answer of 0 there means that the
// filter is off.
constexpr int kBackupFilter = 0;
constexpr int kTypeFilter = 1;
constexpr int kTimeFilter = 2;

// The decimal id takes the place of a path, so indexOf() finds a cloud picture by its id: id 42 is
// stored as "42".
PictureEntry cloudEntry(qint64 id, const QString &name, qint64 ctime, qint64 mtime, qint64 fsize)
{
    PictureEntry entry;
    entry.path = QString::number(id);
    entry.name = name;
    entry.createdTime = ctime;
    entry.modifiedTime = mtime;
    entry.fileSize = fsize;
    entry.uploadStateKnown = true;
    return entry;
}
} // namespace

// m_rescan is built from m_directory, so m_directory has to stay declared before it in the class:
// members are initialized in declaration order.
PictureList::PictureList(const GridServices &services, bool picker)
    : m_services(services)
    , m_picker(picker)
    , m_directory(QSharedPointer<ImageDirectory>::create(services.formats))
    , m_rescan(m_directory)
    , m_allPictures(new AllPicturesSearch(services.search, this))
{
    connect(&m_rescan, &FolderRescan::listed, this, &PictureList::takeRescan);
    connect(m_allPictures, &AllPicturesSearch::getCurrentFiles, this, &PictureList::takeFiles);
    connect(m_allPictures, &AllPicturesSearch::currentDirFinished, this, &PictureList::takeEnd);
    if (m_services.classifier)
        connect(m_services.classifier, &PictureClassifier::sigClassified, this,
                &PictureList::onImageClassified);
    if (m_services.uploads)
        connect(m_services.uploads, &UploadCheck::fileUploaded, this,
                &PictureList::onFileUploadedChecked);
}

// Nothing waits here: the thread is told to stop and waits for itself in its own destructor. A
// folder listing shares ownership of the directory, so that outlives this list if need be.
PictureList::~PictureList()
{
    if (m_thread) {
        m_thread->requestStop();
        m_thread->deleteLater();
    }
}

bool PictureList::isAlbumWithAddCell() const
{
    return !m_picker && currentKind() == kCloudAlbumKind;
}

int PictureList::currentKind() const
{
    return m_picker ? kAllCloudKind : m_services.host.currentSourceKind();
}

// Emptying the pending requests is what drops late filter answers, since their keys are no longer
// found. With m_finished false, a rescan answer is ignored too.
void PictureList::reset()
{
    m_finished = false;
    m_pendingFilterRequests.clear();
    m_endAwaitsFilters = false;
    m_fileToSelect.clear();
    m_entries.clear();
}

// Given the file /pics/a.jpg, the key becomes /pics and the file is kept for selection; given the
// folder /pics, only the key is set. An empty path leaves an empty key, which stands for all
// pictures and is not watched after the end.
void PictureList::setFolder(const QString &path)
{
    m_rescan.stop();
    const QFileInfo info(path);
    if (!path.isEmpty() && info.isFile()) {
        m_fileToSelect = QDir::toNativeSeparators(path);
        m_key = QDir::toNativeSeparators(info.absolutePath());
    } else {
        m_fileToSelect.clear();
        m_key = QDir::toNativeSeparators(path);
    }
    m_folderListing = !m_key.isEmpty();
    // The directory is initialized once, with the first folder that is set; later folders reach it
    // through the listing thread.
    if (!m_directoryReady && !m_key.isEmpty()) {
        m_directoryReady = true;
        m_directory->init(m_key, true, true);
    }
}

// Album 0 gives the key "0", the same string the thread sends when the list of all cloud pictures
// ends.
void PictureList::setCloudAlbum(qint64 albumId)
{
    m_rescan.stop();
    m_folderListing = false;
    m_key = QString::number(albumId);
}

// Until a folder has been set once, a folder listing does not start, and so no end arrives either.
void PictureList::startListing(bool allPictures)
{
    if (allPictures)
        m_allPictures->start();
    else if (m_directoryReady)
        start(new PvFilesWidgetThread(m_directory, m_key));
}

void PictureList::startCloudListing(qint64 albumId)
{
    auto *thread = new PvFilesWidgetThread(m_services.cloud, m_services.login, albumId);
    thread->setRetryInterval(m_cloudRetryIntervalMs);
    start(thread);
}

// Signals are connected before the thread starts, so that the first batch cannot be missed.
// m_thread remembers one listing: a thread still running at this point would stay connected and
// out of reach of stop().
void PictureList::start(PvFilesWidgetThread *thread)
{
    m_thread = thread;
    connectListing(thread);
    thread->start(QThread::InheritPriority);
}

// Folder batches are emitted inside run() and so reach this list queued. Cloud answers go to slots
// of the thread object, which run in the thread that created it, and the pages come on from there.
void PictureList::connectListing(PvFilesWidgetThread *thread)
{
    connect(thread, &PvFilesWidgetThread::currentDirFinished, this, &PictureList::takeEnd,
            Qt::UniqueConnection);
    if (!thread->isCloudMode()) {
        connect(thread, &PvFilesWidgetThread::getCurrentFiles, this, &PictureList::takeFiles,
                Qt::UniqueConnection);
        return;
    }
    connect(thread, &PvFilesWidgetThread::getCloudFiles, this, &PictureList::takeCloudPage,
            Qt::UniqueConnection);
    connect(thread, &PvFilesWidgetThread::getCloudFilesFailed, this, &PictureList::failed,
            Qt::UniqueConnection);
    // Album id 0 means all cloud pictures, which the service answers through a different signal
    // than an album's photos.
    if (thread->albumId() != 0)
        connect(&m_services.cloud, &CloudAlbumService::albumPhotos, thread,
                &PvFilesWidgetThread::onAlbumPhotos, Qt::UniqueConnection);
    else
        connect(&m_services.cloud, &CloudAlbumService::cloudPhotosGet, thread,
                &PvFilesWidgetThread::onCloudPhotosGet, Qt::UniqueConnection);
}

void PictureList::stop()
{
    m_allPictures->stop();
    PvFilesWidgetThread *thread = m_thread;
    if (!thread)
        return;
    // Both directions are cut: the thread no longer reaches the list, and cloud answers no longer
    // reach the thread. A batch that was already queued can still be delivered; the key checks in
    // takeFiles and takeEnd drop it when it belongs to another folder.
    disconnect(thread, nullptr, this, nullptr);
    disconnect(&m_services.cloud, nullptr, thread, nullptr);
    thread->requestStop();
    // Connecting before testing isFinished() covers a thread that ends between the two steps;
    // calling deleteLater twice does no harm. A cloud thread has often finished by now, because
    // its run() returns after the first request.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater, Qt::UniqueConnection);
    if (thread->isFinished())
        thread->deleteLater();
    m_thread.clear();
}

void PictureList::takeFiles(const QStringList &paths, const QString &folder)
{
    if (folder != m_key || paths.isEmpty())
        return;
    // Only batches of all pictures carry an empty folder, so a folder's own pictures are shown
    // whatever the filters say.
    if (folder.isEmpty() && isFilterOn()) {
        filterCandidates(paths);
        return;
    }
    append(paths);
}

void PictureList::append(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // With 40 entries held and 3 paths arriving, the signal carries 40 and the new entries are 40
    // to 42.
    const int first = m_entries.size();
    for (const QString &path : paths) {
        PictureEntry entry;
        entry.path = path;
        m_entries.append(entry);
    }
    emit appended(first);
}

// Cloud pages carry no key, so a page is accepted only if its kind is the one shown now. A result
// of the wrong type is dropped without a signal.
void PictureList::takeCloudPage(const HttpResultIfPtr &result, int kind)
{
    if ((kind != kAllCloudKind && kind != kCloudAlbumKind) || kind != currentKind() || !result)
        return;
    QList<PictureEntry> page;
    if (kind == kAllCloudKind) {
        const auto files = std::dynamic_pointer_cast<Files_Lists_Result>(result);
        if (!files)
            return;
        for (const Files_Lists_Item_Result &item : qAsConst(files->items))
            page.append(cloudEntry(item.fileid, item.fname, item.ctime, item.mtime, item.fsize));
    } else {
        const auto photos = std::dynamic_pointer_cast<Album_Photos_Result>(result);
        if (!photos)
            return;
        for (const Album_Photos_Item_Result &item : qAsConst(photos->items))
            page.append(cloudEntry(item.fileid, item.fname, item.ctime, item.mtime, item.fsize));
    }
    appendPage(page);
}

// An empty page still tells the grid a page came: its first batch ends the waiting indicator.
void PictureList::appendPage(const QList<PictureEntry> &page)
{
    const int first = m_entries.size();
    m_entries.append(page);
    emit appended(first);
}

bool PictureList::isFilterOn() const
{
    return !m_picker
        && (m_services.host.filterIndex(kBackupFilter) != 0
            || m_services.host.filterIndex(kTypeFilter) != 0);
}

// Asked when an answer arrives, because the source, the folder or the time filter may have changed
// since the request went out.
bool PictureList::isFilteringAllPictures() const
{
    return !m_picker && m_key.isEmpty() && currentKind() == kAllPicturesKind
        && m_services.host.filterIndex(kTimeFilter) == 0;
}

// The type filter asks the classifier first (and it the upload records when both are set);
// the backup filter alone asks the upload records. A request that did not start keeps nothing.
void PictureList::filterCandidates(const QStringList &paths)
{
    const int backup = m_services.host.filterIndex(kBackupFilter);
    const int type = m_services.host.filterIndex(kTypeFilter);
    const QString user = m_services.login.userId();
    QString key;
    if (type != 0 && m_services.classifier)
        key = m_services.classifier->classifyFolderAsync(paths, backup == 2, user);
    else if (type == 0 && backup != 0 && m_services.uploads)
        key = m_services.uploads->checkUploadedAsync(user, paths);
    // Only a request that really started is waited for; an empty key in the set would hold back
    // the end of the listing.
    if (!key.isEmpty())
        m_pendingFilterRequests.insert(key);
}

// Answers are judged by the filters as they stand when they arrive: a filter switched off
// meanwhile lets nothing of the old request through.
void PictureList::onImageClassified(const QString &key, const QStringList &paths,
                                    const QList<int> &codes)
{
    // A key that is not pending belongs to another asker or to a listing that reset() has
    // forgotten.
    if (!m_pendingFilterRequests.remove(key))
        return;
    const int type = m_services.host.filterIndex(kTypeFilter);
    if (isFilteringAllPictures() && type != 0 && m_services.classifier) {
        QStringList kept;
        for (int i = 0; i < paths.size(); ++i) {
            // Paths without a code count as code 0: with five paths and three codes, the last two
            // are judged by 0.
            const int code = i < codes.size() ? codes.at(i) : 0;
            if (m_services.classifier->classifyCodeToGroup(code) == type)
                kept.append(paths.at(i));
        }
        if (m_services.host.filterIndex(kBackupFilter) == 0) {
            append(kept);
        } else if (!kept.isEmpty() && m_services.uploads) {
            // With the backup filter on as well, the pictures kept here need a second answer. Its
            // key goes in before the check for the end below, so the listing cannot end between
            // the two steps.
            const QString check
                = m_services.uploads->checkUploadedAsync(m_services.login.userId(), kept);
            if (!check.isEmpty())
                m_pendingFilterRequests.insert(check);
        }
    }
    endWhenFiltersAnswered();
}

void PictureList::onFileUploadedChecked(const QString &key, const QString &userId,
                                        const QStringList &paths, const QList<bool> &uploaded)
{
    if (!m_pendingFilterRequests.remove(key))
        return;
    const int backup = m_services.host.filterIndex(kBackupFilter);
    // An answer for another account adds nothing, yet the code still goes on to the end check, as
    // its key was removed and may have been the last one awaited.
    if (isCurrentUser(userId) && isFilteringAllPictures() && backup != 0) {
        QStringList passing;
        for (int i = 0; i < paths.size(); ++i) {
            // A missing answer counts as not uploaded, so such a picture passes with backup filter
            // 1 and is held back with 2.
            const bool up = i < uploaded.size() && uploaded.at(i);
            if ((backup == 2 && up) || (backup == 1 && !up))
                passing.append(paths.at(i));
        }
        append(passing);
    }
    endWhenFiltersAnswered();
}

// The empty test matters when nobody is logged in: two empty ids would otherwise match.
bool PictureList::isCurrentUser(const QString &userId) const
{
    return !userId.isEmpty() && userId == m_services.login.userId();
}

void PictureList::takeEnd(const QString &key)
{
    if (key != m_key)
        return;
    // The search can end before its last batches are judged; the end is then remembered and
    // delivered by endWhenFiltersAnswered().
    if (!m_pendingFilterRequests.isEmpty()) {
        m_endAwaitsFilters = true;
        return;
    }
    finish();
}

void PictureList::endWhenFiltersAnswered()
{
    if (!m_pendingFilterRequests.isEmpty() || !m_endAwaitsFilters)
        return;
    m_endAwaitsFilters = false;
    finish();
}

// Slots called directly by ended() still see isFinished() as false. Watching starts last, and only
// for folders.
void PictureList::finish()
{
    emit ended();
    m_finished = true;
    if (m_folderListing)
        m_rescan.watch(m_key);
}

// Only pictures the list does not hold yet come in, each before the next held picture that the
// folder's order puts after it; pictures gone from the folder are left to the grid's own sweeps.
void PictureList::takeRescan(const QString &folder, const QStringList &paths)
{
    if (folder != m_key || !m_finished)
        return;
    QHash<QString, int> held;
    for (int e = 0; e < m_entries.size(); ++e)
        held.insert(m_entries.at(e).path, e);
    QList<QPair<int, QString>> arrivals;
    int before = m_entries.size();
    // Walking backwards, before is the lowest index of a held picture that follows in the folder's
    // order. With b and d held and a, b, c, d, e in the folder, the arrivals are e at 2, c at 1
    // and a at 0.
    for (int i = paths.size() - 1; i >= 0; --i) {
        const auto found = held.constFind(paths.at(i));
        if (found != held.constEnd()) {
            before = qMin(before, found.value());
            continue;
        }
        arrivals.append({ before, paths.at(i) });
    }
    if (arrivals.isEmpty())
        return;
    // The positions never rise from one arrival to the next, so an insertion does not shift those
    // still to come. Neighbours sharing a position come out in folder order, since the later one
    // goes in first and is pushed back.
    for (const auto &arrival : qAsConst(arrivals)) {
        PictureEntry entry;
        entry.path = arrival.second;
        m_entries.insert(arrival.first, entry);
    }
    emit inserted();
}

int PictureList::indexOf(const QString &path) const
{
    for (int e = 0; e < m_entries.size(); ++e) {
        if (m_entries.at(e).path == path)
            return e;
    }
    return -1;
}
