/*
 * Lets a test steer the grid and its cells through plain public fields and read back what they
 * asked for. The host and the login answer from their fields and log calls without a lock, so they
 * belong to one thread. The cloud manager lives on a worker thread of its own: requests are logged
 * under a mutex on whichever thread makes them, and no reply comes until the test passes one to
 * answer(), which runs it on that worker. The thumbnail store also logs under a mutex, then
 * answers within the same call from the image function the test sets.
 */
#pragma once

#include "browser/cell/CellHost.h"
#include "browser/grid/GridHost.h"
#include "foundation/services/LoginState.h"
#include "platform/thumbnails/ThumbnailCache.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>

// The browser's neighbours as the grid and cell tests need them: a host pane with a settable
// source kind, a login with a settable user, a cloud manager that records its requests and
// answers from a thread of its own, and a thumbnail store that records the order it is asked in.

class FakeGridHost : public GridHost, public CellHost
{
public:
    QSize mainWindowSize() const override { return windowSize; }
    int currentSourceKind() const override { return kind; }
    bool isAllChecked() const override { return allChecked; }
    // An index outside 0 to 2, such as 3, gives 0 instead of a read past the array.
    int filterIndex(int which) const override
    {
        return which >= 0 && which < 3 ? filters[which] : 0;
    }
    void ensureFunctionPanelShown() override { ++functionPanelCalls; }

    // Evaluates the function on each call, so a test can hand out a selection that changes
    // meanwhile. An unset function gives an empty list, since calling an empty std::function
    // throws.
    QStringList selectedFiles() const override { return selection ? selection() : QStringList(); }
    void showTimedTip(const QString &text) override { tips.append(text); }
    bool isGridPageShown() const override { return true; }
    bool isRubberBandActive() const override { return rubberBandActive; }
    bool isPictureMenuVisible() const override { return false; }
    void showPictureMenu(const QStringList &paths) override { menus.append(paths); }
    void refreshPicInfo(const QString &path) override { infoRefreshes.append(path); }
    bool ensureCloudAgreement() override { return agreement; }
    CloudAlbumService &cloudManager() override { return *cloud; }
    void onDragMove(PvFilesListWidget *, const QPoint &pos) override { drags.append(pos); }
    void reportCellClick(const QString &button) override { cellClicks.append(button); }

    QSize windowSize { 1200, 800 };
    int kind = 101;
    bool allChecked = false;
    // The toolbar's backup, type and time drop-downs.
    int filters[3] = { 0, 0, 0 };
    bool agreement = true;
    bool rubberBandActive = false;
    int functionPanelCalls = 0;
    std::function<QStringList()> selection;
    QStringList tips;
    QList<QStringList> menus;
    QStringList infoRefreshes;
    QList<QPoint> drags;
    QStringList cellClicks;
    // Not owned and null at first; it must be set before cloudManager() is called, which
    // dereferences it.
    CloudAlbumService *cloud = nullptr;
};

// Login state derived from user alone: a non-empty id means logged in, and clearing it logs out.
// login() only counts the request and leaves user as it is, so the test decides when a login takes
// effect.
class FakeLogin : public LoginState
{
public:
    bool isLogined() const override { return !user.isEmpty(); }
    QString userId() const override { return user; }
    void login(int) override { ++loginRequests; }
    void setLoginSource(int source) override { loginSource = source; }

    QString user;
    int loginRequests = 0;
    int loginSource = 0;
};

// One page request as it was made; getCloudPhotos() records albumId 0.
struct CloudRequest
{
    qint64 albumId = 0;
    qint64 offset = 0;
    qint64 limit = 0;
    QString requestId;
};

// The cloud's reply header for an answer to user, to the request handed requestId.
inline HttpRespBaseInfo replyFor(const QString &user, bool success = true,
                                 const QString &requestId = QStringLiteral("tag"))
{
    // The default request id equals the "tag" that page requests return while numberedRequests is
    // off. With numbering on, pass the id of the request being answered, such as "tag-2".
    HttpRespBaseInfo info;
    info.success = success;
    info.userId = user;
    info.reqId = requestId;
    return info;
}

class RecordingCloud : public QuietCloudAlbumService
{
public:
    RecordingCloud()
    {
        // Qt moves an object only while it has no parent. From here on queued calls to this object
        // run on m_thread, while direct calls still run on the caller's thread, hence the mutex.
        moveToThread(&m_thread);
        m_thread.start();
    }
    ~RecordingCloud() override
    {
        // The thread must have ended before m_thread is destroyed, because Qt aborts when a
        // running QThread is destroyed. Waiting also lets a reply that is already running finish
        // before the lists and the mutex go away.
        m_thread.quit();
        m_thread.wait();
    }

    QString getCloudPhotos(qint64 offset, qint64 limit) override
    {
        return recordPage(0, offset, limit);
    }
    QString requestAlbumPhotos(qint64 albumId, qint64 offset, qint64 limit) override
    {
        return recordPage(albumId, offset, limit);
    }
    void requestCloudThumbnails(const QList<CloudFileFlagInfo> &files, bool useCache) override
    {
        QMutexLocker locker(&m_mutex);
        m_thumbnailRequests.append({ files, useCache });
    }
    void queueCheckFileUploaded(const QString &, const QStringList &files) override
    {
        QMutexLocker locker(&m_mutex);
        m_uploadChecks.append(files);
    }
    QString thumbnailCachePath(qint64 fileId) const override
    {
        // With cacheFolder "/tmp/c", file 12 maps to "/tmp/c/12.png". An unset folder gives an
        // empty path, not "/12.png" at the root of the file system.
        return cacheFolder.isEmpty() ? QString()
                                     : cacheFolder + QStringLiteral("/%1.png").arg(fileId);
    }

    // Every page request gets an id of its own ("tag-1", "tag-2", ...) instead of "tag".
    std::atomic<bool> numberedRequests { false };

    // Returns a copy taken under the lock, so the test can walk it while further requests come in;
    // the other list getters here do the same.
    QList<CloudRequest> pages() const
    {
        QMutexLocker locker(&m_mutex);
        return m_pages;
    }
    QList<QPair<QList<CloudFileFlagInfo>, bool>> thumbnailRequests() const
    {
        QMutexLocker locker(&m_mutex);
        return m_thumbnailRequests;
    }
    QList<QStringList> uploadChecks() const
    {
        QMutexLocker locker(&m_mutex);
        return m_uploadChecks;
    }
    void uploadLocalFiles(const QStringList &files) override
    {
        QMutexLocker locker(&m_mutex);
        m_uploads.append(files);
    }
    QList<QStringList> uploads() const
    {
        QMutexLocker locker(&m_mutex);
        return m_uploads;
    }
    QString albumRename(qint64 albumId, const QString &name) override
    {
        QMutexLocker locker(&m_mutex);
        // Renames have a list of their own, so their order against the calls in m_albumCalls is
        // not kept.
        m_renames.append({ albumId, name });

        return {};
    }
    QList<QPair<qint64, QString>> renames() const
    {
        QMutexLocker locker(&m_mutex);
        return m_renames;
    }
    QString albumCreate(const QString &name) override
    {
        QMutexLocker locker(&m_mutex);
        m_albumCalls.append(QStringLiteral("albumCreate %1").arg(name));

        return {};
    }
    QString albumDelete(qint64 albumId, bool deletePictures) override
    {
        QMutexLocker locker(&m_mutex);
        // The flag is written as a number: deleting album 7 together with its pictures gives
        // "albumDelete 7 1".
        m_albumCalls.append(QStringLiteral("albumDelete %1 %2").arg(albumId).arg(deletePictures));

        return {};
    }
    void openCloudSpace() override
    {
        QMutexLocker locker(&m_mutex);
        m_albumCalls.append(QStringLiteral("openCloudSpace"));
    }
    QStringList albumCalls() const
    {
        QMutexLocker locker(&m_mutex);
        return m_albumCalls;
    }
    // Runs the answer on the manager's own thread, as the real manager answers.
    void answer(std::function<void(RecordingCloud *)> reply)
    {
        // Queued even when called from the worker, so replies run one after another in the order
        // they were posted. The lambda keeps its own copy of reply because answer() returns before
        // it runs.
        QMetaObject::invokeMethod(
            this, [this, reply] { reply(this); }, Qt::QueuedConnection);
    }

    // Read without the lock, so set it before the requests start.
    QString cacheFolder;

private:
    QString recordPage(qint64 albumId, qint64 offset, qint64 limit)
    {
        QMutexLocker locker(&m_mutex);
        // The number is taken under the same lock as the append, so two requests cannot share one:
        // with two pages recorded, the next is "tag-3".
        const QString id = numberedRequests ? QStringLiteral("tag-%1").arg(m_pages.size() + 1)
                                            : QStringLiteral("tag");
        m_pages.append({ albumId, offset, limit, id });
        return id;
    }

    QThread m_thread;
    mutable QMutex m_mutex;
    QList<CloudRequest> m_pages;
    QList<QPair<QList<CloudFileFlagInfo>, bool>> m_thumbnailRequests;
    QList<QStringList> m_uploadChecks;
    QList<QStringList> m_uploads;
    QList<QPair<qint64, QString>> m_renames;
    QStringList m_albumCalls;
};

// Hands out one flat image per path at once and records the order it was asked in.
class RecordingThumbnails : public platform::ThumbnailCache
{
public:
    QImage thumbnail(const QString &path, int edge, QSize *pictureSize) override
    {
        {
            // The lock ends with this block, so asked() still works while gate holds a request up.
            QMutexLocker locker(&m_mutex);
            m_asked.append(path);
        }
        if (gate)
            gate();
        *pictureSize = QSize(0, 0);
        if (!image)
            return QImage();
        // Fits the image into a square of the given edge: a 640x480 image at edge 64 comes out as
        // 64x48.
        return image(path).scaled(edge, edge, Qt::KeepAspectRatio);
    }
    // One fixed size for every path, unrelated to the images that thumbnail() hands out.
    QSize pictureSize(const QString &) override { return QSize(640, 480); }

    QStringList asked() const
    {
        QMutexLocker locker(&m_mutex);
        return m_asked;
    }

    // This and gate are called without the lock, on the thread that asks, so set both before the
    // first request.
    std::function<QImage(const QString &)> image;
    std::function<void()> gate;

private:
    mutable QMutex m_mutex;
    QStringList m_asked;
};
