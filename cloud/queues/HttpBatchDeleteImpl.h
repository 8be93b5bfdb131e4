#pragma once

#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

class HttpSyncClient;
class QEventLoop;
class UserInfoReaderTool;

// Why one batch of a cloud deletion failed.
struct DeleteErrorInfo
{
    // May be empty.
    QString message;
    std::vector<qint64> fileIds;
};

// One batch of a cloud deletion: the delete call, then, when the service answers with a task,
// a progress poll every 100 ms in a local event loop until the task is done, fails or the
// polling limit has passed or the deleter is stopped. Events for the caller's thread run
// between polls.
class HttpBatchDeleteImpl
{
public:
    HttpBatchDeleteImpl(std::vector<qint64> fileIds, UserInfoReaderTool &reader,
                        HttpSyncClient &client, std::chrono::milliseconds pollingLimit,
                        const std::atomic<bool> &stopped);
    HttpBatchDeleteImpl(const HttpBatchDeleteImpl &) = delete;
    HttpBatchDeleteImpl &operator=(const HttpBatchDeleteImpl &) = delete;

    // Null when the batch is deleted.
    std::shared_ptr<DeleteErrorInfo> execute();

private:
    std::shared_ptr<DeleteErrorInfo> startDeletion();
    std::shared_ptr<DeleteErrorInfo> failure(const QString &message) const;
    void pollProgress();
    void endPolling(std::shared_ptr<DeleteErrorInfo> error);

    std::vector<qint64> m_fileIds;
    UserInfoReaderTool &m_reader;
    HttpSyncClient &m_client;
    const std::chrono::milliseconds m_pollingLimit;
    const std::atomic<bool> &m_stopped;
    QString m_taskId;
    QTimer m_timer;
    QEventLoop *m_loop = nullptr;
    bool m_polling = false;
    std::shared_ptr<DeleteErrorInfo> m_error;
};
