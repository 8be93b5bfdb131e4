/*
 * Lists either a folder or the cloud's pictures and hands them on in batches. A folder is read
 * entirely inside run(), which sends full batches and then the end. For the cloud, run() only
 * sends the first page request; each accepted answer then arrives in a slot, which passes the page
 * on and requests the next one until the list ends or fails. The mutex guards the id of the latest
 * request, by which answers are matched, and an atomic flag stops both ways of listing.
 */
#include "browser/grid/PvFilesWidgetThread.h"

#include "cloud/manager/CloudAlbumService.h"
#include "foundation/services/LoginState.h"
#include "image/folder/ImageDirectory.h"

#include <QDir>
#include <QTimer>

PvFilesWidgetThread::PvFilesWidgetThread(QSharedPointer<ImageDirectory> directory,
                                         const QString &folder, QObject *parent)
    : QThread(parent)
    , m_directory(std::move(directory))
    , m_folder(folder)
{
}

PvFilesWidgetThread::PvFilesWidgetThread(CloudAlbumService &cloud, const LoginState &login,
                                         qint64 albumId, QObject *parent)
    : QThread(parent)
    , m_albumId(albumId)
    , m_cloud(&cloud)
    , m_login(&login)
{
    CloudAlbumService::registerMetaTypes();
}

// A QThread must not be destroyed while it runs, so this blocks until run() has returned.
PvFilesWidgetThread::~PvFilesWidgetThread()
{
    if (isRunning())
        requestStop();
    wait();
}

// This sets a flag and does not wait. A folder listing tests it between names, so a directory read
// already under way is completed first.
void PvFilesWidgetThread::requestStop()
{
    m_stopRequested.exchange(true);
}

void PvFilesWidgetThread::run()
{
    if (isCloudMode()) {
        requestCloudPage(m_albumId, 0);
        return;
    }
    if (!m_folder.isEmpty() && m_directory && !isStopRequested())
        listLocalFiles(m_folder);
    // The end is sent even after a stop or for an empty folder; the receiver compares the key to
    // tell whether it still matters.
    emit currentDirFinished(m_folder);
}

void PvFilesWidgetThread::listLocalFiles(const QString &folder)
{
    QMutexLocker locker(&m_mutex);
    if (isStopRequested() || folder.isEmpty() || !m_directory)
        return;
    // "/" is listed as itself; every other folder gets one separator before the name.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QStringList names = m_directory->listPictureFilesFiltered(folder);
    QStringList batch;
    batch.reserve(kBatchSize);
    for (const QString &name : names) {
        if (isStopRequested())
            return;
        batch.append(QDir::toNativeSeparators(prefix + name));
        // Full batches go out at once and the remainder after the loop, so a folder whose count is
        // an exact multiple of kBatchSize sends no empty batch. The folder is passed on unchanged
        // because the list compares it with its key.
        if (batch.size() == kBatchSize) {
            emit getCurrentFiles(batch, folder);
            batch.clear();
        }
    }
    if (!batch.isEmpty() && !isStopRequested())
        emit getCurrentFiles(batch, folder);
}

// The id is stored before any answer is judged: the answer slots wait for the lock.
void PvFilesWidgetThread::requestCloudPage(qint64 albumId, qint64 offset)
{
    if (isStopRequested())
        return;
    QMutexLocker locker(&m_mutex);
    m_pageRequestId = albumId == 0 ? m_cloud->getCloudPhotos(offset, kCloudPageSize)
                                   : m_cloud->requestAlbumPhotos(albumId, offset, kCloudPageSize);
}

// The service's signal reaches every connected listing, so an answer must carry the current user
// and the id of the latest request. Taking the lock makes an early answer wait until
// requestCloudPage() has stored that id.
bool PvFilesWidgetThread::isForCurrentListing(const HttpRespBaseInfo &info)
{
    if (info.userId.isEmpty() || info.userId != m_login->userId() || isStopRequested())
        return false;
    QMutexLocker locker(&m_mutex);
    return !info.reqId.isEmpty() && info.reqId == m_pageRequestId;
}

void PvFilesWidgetThread::onCloudPhotosGet(const HttpRespBaseInfo &info, int state, qint64 offset,
                                           const Files_Lists_ResultPtr &result)
{
    if (!isCloudMode() || !isForCurrentListing(info))
        return;
    constexpr int kPageState = 2;
    // Any other state is asked again after a pause, up to kMaxSpaceRetries times, and then falls
    // through to the failure below. The timer is bound to this object and does not fire once it is
    // deleted.
    if (state != kPageState && m_retryCount < kMaxSpaceRetries) {
        ++m_retryCount;
        QTimer::singleShot(m_retryIntervalMs, this, &PvFilesWidgetThread::onRetryCloudPhotosGet);
        return;
    }
    if (state == kPageState && info.success && result) {
        emit getCloudFiles(result, 2);
        // The next page starts after the files this one brought: a short page must not skip
        // any, and an empty page ends the list even when the total says otherwise.
        const qint64 received = result->items.size();
        // With a total of 350, a page of 100 at offset 200 leads to a request at 300; the 50 that
        // follow reach 350 and end the list.
        if (received > 0 && offset + received < result->total)
            requestCloudPage(0, offset + received);
        else
            emit currentDirFinished(QStringLiteral("0"));
        return;
    }
    // The end goes out before the failure, so the list is closed and keeps the pages it already
    // has.
    emit currentDirFinished(QStringLiteral("0"));
    emit getCloudFilesFailed();
}

// Works like the slot above, but a failed answer ends the album at once, without retries. The key
// is the album id as text, as setCloudAlbum() builds it.
void PvFilesWidgetThread::onAlbumPhotos(const HttpRespBaseInfo &info, qint64 albumId, qint64 offset,
                                        const Album_Photos_ResultPtr &result)
{
    if (!isCloudMode() || albumId != m_albumId || !isForCurrentListing(info))
        return;
    const QString key = QString::number(m_albumId);
    if (info.success && result) {
        emit getCloudFiles(result, 5);
        const qint64 received = result->items.size();
        if (received > 0 && offset + received < result->total)
            requestCloudPage(m_albumId, offset + received);
        else
            emit currentDirFinished(key);
        return;
    }
    emit currentDirFinished(key);
    emit getCloudFilesFailed();
}

void PvFilesWidgetThread::onRetryCloudPhotosGet()
{
    // A stop may have come during the pause, so it is tested again before the listing is asked for
    // from its first page.
    if (isCloudMode() && !isStopRequested())
        requestCloudPage(m_albumId, 0);
}
