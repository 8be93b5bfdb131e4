/*
 * Turns picture files and cloud answers into thumbnails and announces each result through one
 * signal, loadFinished. Local pictures come from the shared queue: run() takes entries one by one
 * until stop() is called, and loads each through the thumbnail cache. Cloud pictures arrive as
 * signals of the cloud service, handled on a thread this object owns, and are also written to the
 * service's thumbnail cache where possible. Both paths end in report(), which marks a failure with
 * a null image pointer.
 */
#include "browser/thumbnails/LoadMultiRunnable.h"

#include "browser/pictures/CloudFileId.h"
#include "browser/thumbnails/MultiQueue.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/services/LoginState.h"
#include "foundation/services/UploadCheck.h"
#include "platform/thumbnails/ThumbnailCache.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

namespace {

// The process's first image reader loads every image plug-in and the libraries behind them. A
// worker does it as it starts, while the window is being built, so that the first thumbnail
// does not wait for it.
void loadImagePlugins()
{
    // The buffer holds no bytes, so canRead() fails and its result is dropped; asking is enough to
    // make the reader look for a handler.
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    QImageReader(&empty, "PNG").canRead();
}

} // namespace

LoadMultiRunnable::LoadMultiRunnable(MultiQueue *queue, platform::ThumbnailCache &thumbnails,
                                     CloudAlbumService &cloud, bool connectCloudSignals)
    : m_queue(queue)
    , m_thumbnails(thumbnails)
    , m_cloud(cloud)
    , m_ownThread(new QThread)
{
    // Signals that cross threads are queued, and queued arguments need registered types.
    qRegisterMetaType<QSharedPointer<QImage>>();
    CloudAlbumService::registerMetaTypes();
    m_ownThread->start(QThread::InheritPriority);
    // From here on the slots connected below run in this thread's event loop, not in the thread
    // that calls run(), so a busy loop there does not hold up cloud answers.
    moveToThread(m_ownThread);
    // Each connected object receives every cloud answer, so two connected to one service would
    // both report and save it.
    if (!connectCloudSignals)
        return;
    connect(
        &cloud,
        qOverload<const QMap<CloudFileFlagInfo, QByteArray> &>(&CloudAlbumService::thumbnailGet),
        this,
        qOverload<const QMap<CloudFileFlagInfo, QByteArray> &>(&LoadMultiRunnable::onThumbnailGet));
    connect(
        &cloud,
        qOverload<const CloudFileFlagInfo &, const QString &>(&CloudAlbumService::thumbnailGet),
        this,
        qOverload<const CloudFileFlagInfo &, const QString &>(&LoadMultiRunnable::onThumbnailGet));
    connect(&cloud, &CloudAlbumService::thumbnailError, this, &LoadMultiRunnable::onThumbnailError);
    connect(&cloud, &CloudAlbumService::thumbnailGetFromCloudFile, this,
            &LoadMultiRunnable::onThumbnailGetFromFile);
}

// Deleting a running QThread aborts the program, hence exit, then wait. This does not end run(),
// which uses the members and must have returned before.
LoadMultiRunnable::~LoadMultiRunnable()
{
    m_ownThread->exit(0);
    m_ownThread->wait();
    delete m_ownThread;
}

void LoadMultiRunnable::setUploadCheck(UploadCheck *uploads, const LoginState *login)
{
    m_uploads = uploads;
    m_login = login;
}

// False also covers a missing service, a logged-out user and an empty answer.
bool LoadMultiRunnable::isOnCloud(const QString &path) const
{
    if (!m_uploads || !m_login || !m_login->isLogined())
        return false;
    return m_uploads->checkFilesOnCloud(m_login->userId(), { path }).value(0, false);
}

// Only raises the flag; an entry already being loaded is still finished and reported.
void LoadMultiRunnable::stop()
{
    m_stopRequested.store(true);
}

void LoadMultiRunnable::run()
{
    const auto stopRequested = [this] { return m_stopRequested.load(); };
    loadImagePlugins();
    while (!stopRequested()) {
        MultiQueue::Entry entry;
        if (!m_queue->takeNext(&entry, stopRequested))
            continue;
        // Cloud ids get no report here; theirs come from the cloud slots.
        if (entry.path.isEmpty() || isCloudFileId(entry.path))
            continue;
        loadLocal(entry.path, entry.edge > 0 ? entry.edge : kThumbnailEdge);
    }
}

// The report carries the path with native separators: on Windows "C:/a/b.jpg" is reported as
// "C:\a\b.jpg".
void LoadMultiRunnable::loadLocal(const QString &path, int edge)
{
    const QString native = QDir::toNativeSeparators(path);
    QSize size(0, 0);
    const QImage image = m_thumbnails.thumbnail(native, edge, &size);
    // The size is still empty if the cache did not fill it in, so it is asked for separately.
    if (size.isEmpty())
        size = m_thumbnails.pictureSize(native);
    report(native, image.isNull() ? nullptr : &image, size, isOnCloud(path));
}

void LoadMultiRunnable::report(const QString &path, const QImage *image, const QSize &size,
                               bool onCloud)
{
    QSharedPointer<QImage> shared;
    if (image)
        shared = QSharedPointer<QImage>::create(*image);
    emit loadFinished(path, shared, size, onCloud);
}

// Cloud results are keyed by the decimal file id in place of a path, so id 42 is reported as "42",
// with a size of 0 x 0.
void LoadMultiRunnable::onThumbnailGet(const QMap<CloudFileFlagInfo, QByteArray> &images)
{
    for (auto it = images.constBegin(); it != images.constEnd(); ++it) {
        QImage image;
        image.loadFromData(it.value());
        saveCloudThumbnail(it.key(), image);
        report(QString::number(it.key().fileId), &image, QSize(0, 0), true);
    }
}

void LoadMultiRunnable::onThumbnailGet(const CloudFileFlagInfo &file, const QString &cachedPath)
{
    QImage image;
    if (image.load(cachedPath) && !image.isNull()) {
        report(QString::number(file.fileId), &image, QSize(0, 0), true);
        return;
    }
    // A cached file that does not load is not reported as a failure; the picture is requested
    // again instead.
    m_cloud.requestCloudThumbnails({ file }, false);
}

void LoadMultiRunnable::onThumbnailError(const QMap<qint64, QString> &errors)
{
    for (auto it = errors.constBegin(); it != errors.constEnd(); ++it)
        report(QString::number(it.key()), nullptr, QSize(0, 0), true);
}

void LoadMultiRunnable::onThumbnailGetFromFile(const QMap<CloudFileFlagInfo, QString> &files)
{
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        if (it.key().fileId <= 0)
            continue;
        const QString id = QString::number(it.key().fileId);
        // An empty path counts as a failure, and is reported so that the id still gets an answer.
        if (it.value().isEmpty()) {
            report(id, nullptr, QSize(0, 0), true);
            continue;
        }
        QSize unused;
        const QImage image = m_thumbnails.thumbnail(it.value(), kThumbnailEdge, &unused);
        saveCloudThumbnail(it.key(), image);
        report(id, &image, QSize(0, 0), true);
    }
}

// The cloud service treats a cached file as valid while its time is the cloud file's, so the
// file is stamped with it; without a time there is nothing to stamp and nothing is cached.
void LoadMultiRunnable::saveCloudThumbnail(const CloudFileFlagInfo &file, const QImage &image)
{
    if (image.isNull() || file.fileId <= 0 || file.mtime <= 0)
        return;
    const QString path = m_cloud.thumbnailCachePath(file.fileId);
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "png", -1))
        return;
    QFile saved(path);
    // The stamp comes after the save, since writing sets a new time. setFileTime() needs an open
    // file, and ReadWrite keeps the contents where WriteOnly would empty them.
    if (saved.open(QIODevice::ReadWrite))
        saved.setFileTime(QDateTime::fromSecsSinceEpoch(file.mtime),
                          QFileDevice::FileModificationTime);
}
