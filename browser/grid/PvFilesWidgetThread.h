#pragma once

#include "cloud/http/Album_Photos_Result.h"
#include "cloud/http/Files_Lists_Result.h"
#include "cloud/http/HttpRespBaseInfo.h"

#include <QMutex>
#include <QSharedPointer>
#include <QStringList>
#include <QThread>
#include <atomic>

class ImageDirectory;
class LoginState;
class CloudAlbumService;

// One listing of the grid. A folder listing runs once on its own thread: batches of 100 paths,
// then the end. A cloud listing's run only asks for the first page; the object lives on the GUI
// thread and pages on in its slots. Stopped listings emit nothing more that matters: the grid
// disconnects them first.
class PvFilesWidgetThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int kBatchSize = 100;
    static constexpr qint64 kCloudPageSize = 200;
    static constexpr int kMaxSpaceRetries = 3;

    PvFilesWidgetThread(QSharedPointer<ImageDirectory> directory, const QString &folder,
                        QObject *parent = nullptr);
    PvFilesWidgetThread(CloudAlbumService &cloud, const LoginState &login, qint64 albumId,
                        QObject *parent = nullptr);
    ~PvFilesWidgetThread() override;

    void requestStop();
    bool isStopRequested() const { return m_stopRequested.load(); }
    bool isCloudMode() const { return m_cloud != nullptr; }
    qint64 albumId() const { return m_albumId; }
    // How long a cloud listing waits before asking a space that was not ready again.
    void setRetryInterval(int ms) { m_retryIntervalMs = ms; }

signals:
    void getCurrentFiles(const QStringList &paths, const QString &folder);
    void getCloudFiles(const HttpResultIfPtr &result, int kind);
    void currentDirFinished(const QString &key);
    void getCloudFilesFailed();

public slots:
    void onCloudPhotosGet(const HttpRespBaseInfo &info, int state, qint64 offset,
                          const Files_Lists_ResultPtr &result);
    void onAlbumPhotos(const HttpRespBaseInfo &info, qint64 albumId, qint64 offset,
                       const Album_Photos_ResultPtr &result);
    void onRetryCloudPhotosGet();

protected:
    void run() override;

private:
    void listLocalFiles(const QString &folder);
    void requestCloudPage(qint64 albumId, qint64 offset);
    bool isForCurrentListing(const HttpRespBaseInfo &info);

    QSharedPointer<ImageDirectory> m_directory;
    const QString m_folder;
    std::atomic<bool> m_stopRequested { false };
    QMutex m_mutex;
    const qint64 m_albumId = 0;
    CloudAlbumService *const m_cloud = nullptr;
    const LoginState *const m_login = nullptr;
    // The id the cloud handed back for the page asked last: an answer to any other request
    // belongs to an earlier listing of the same pictures. Set on the listing's own thread for
    // the first page, so guarded by m_mutex.
    QString m_pageRequestId;
    int m_retryCount = 0;
    int m_retryIntervalMs = 2000;
};
