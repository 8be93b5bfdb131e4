/*
 * Runs one batch synchronously for its caller. startDeletion sends the request; if the reply names
 * a task, execute enters a local event loop in which m_timer drives pollProgress. Whatever ends
 * the polling goes through endPolling, which stores the outcome and quits the loop, and execute
 * returns that outcome.
 */
#include "cloud/queues/HttpBatchDeleteImpl.h"

#include "cloud/http/File_BatchDelete.h"
#include "cloud/http/File_BatchDelete_Process.h"
#include "cloud/http/File_BatchDelete_Process_Result.h"
#include "cloud/http/File_BatchDelete_Result.h"
#include "cloud/http/HttpSyncClient.h"
#include "cloud/http/UserInfoReaderTool.h"
#include "foundation/core/PhotoLog.h"

#include <QEventLoop>

namespace {

constexpr int kPollIntervalMs = 100;

} // namespace

HttpBatchDeleteImpl::HttpBatchDeleteImpl(std::vector<qint64> fileIds, UserInfoReaderTool &reader,
                                         HttpSyncClient &client,
                                         std::chrono::milliseconds pollingLimit,
                                         const std::atomic<bool> &stopped)
    : m_fileIds(std::move(fileIds))
    , m_reader(reader)
    , m_client(client)
    , m_pollingLimit(pollingLimit)
    , m_stopped(stopped)
{
    m_timer.setInterval(kPollIntervalMs);
    // The timer is a member and dies with this object, so the captured pointer cannot outlive it.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { pollProgress(); });
}

std::shared_ptr<DeleteErrorInfo> HttpBatchDeleteImpl::execute()
{
    if (std::shared_ptr<DeleteErrorInfo> error = startDeletion())
        return error;
    // Without a task id there is nothing to poll, and the batch counts as deleted.
    if (m_taskId.isEmpty())
        return nullptr;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [this] {
        endPolling(failure(QStringLiteral("deletion task still running")));
    });
    // m_loop and m_polling must be set before the loop runs: endPolling does nothing while
    // m_polling is false and dereferences m_loop otherwise.
    m_loop = &loop;
    m_error.reset();
    m_polling = true;
    m_timer.start();
    // The limit starts with the polling, so the time startDeletion took is not counted. Ten
    // minutes at one poll per 100 ms allow at most about 6000 polls.
    limit.start(m_pollingLimit);
    loop.exec();
    m_loop = nullptr;
    return m_error;
}

std::shared_ptr<DeleteErrorInfo> HttpBatchDeleteImpl::startDeletion()
{
    // An empty batch is a failure with an empty message, so callers must test the pointer, not the
    // text.
    if (m_fileIds.empty())
        return failure(QString());
    if (m_stopped)
        return failure(QStringLiteral("stopped"));
    auto request = std::make_shared<File_BatchDelete>();
    request->fileIds = m_fileIds;
    if (!m_reader.getGroupId(request->groupId))
        return failure(QString());
    HttpResultIfPtr result;
    const QString error = m_client.sendRequestSync(request, result);
    if (!error.isEmpty())
        return failure(error);
    const auto *started = dynamic_cast<const File_BatchDelete_Result *>(result.get());
    // No refusal but no answer either (time-out, unreadable reply): the files may still be
    // there, so this is no deletion.
    if (started == nullptr)
        return failure(QStringLiteral("no answer"));
    m_taskId = started->taskid;
    return nullptr;
}

std::shared_ptr<DeleteErrorInfo> HttpBatchDeleteImpl::failure(const QString &message) const
{
    photoLog(1, "HttpBatchDeleteImpl::execute", "cloud", "batch failed[files:%d][reason:%s]",
             int(m_fileIds.size()), message);
    // The error lists the whole batch, because the replies are not examined for single files.
    return std::make_shared<DeleteErrorInfo>(DeleteErrorInfo { message, m_fileIds });
}

void HttpBatchDeleteImpl::pollProgress()
{
    // The reader and the client may be about to go: a stopped deletion asks neither again.
    if (m_stopped)
        return endPolling(failure(QStringLiteral("stopped")));
    auto request = std::make_shared<File_BatchDelete_Process>();
    request->taskId = m_taskId;
    if (!m_reader.getGroupId(request->groupId))
        return endPolling(failure(QString()));
    HttpResultIfPtr result;
    const QString error = m_client.sendRequestSync(request, result);
    if (!error.isEmpty())
        return endPolling(failure(error));
    const auto *progress = dynamic_cast<const File_BatchDelete_Process_Result *>(result.get());
    if (progress == nullptr)
        return endPolling(failure(QStringLiteral("no answer")));
    // Checked before done: a task that reports anything but "ok" fails with that text as the
    // message, even if it is finished.
    if (progress->result != QLatin1String("ok"))
        return endPolling(failure(progress->result));
    // Otherwise m_timer keeps running and the next tick asks again.
    if (progress->done)
        endPolling(nullptr);
}

void HttpBatchDeleteImpl::endPolling(std::shared_ptr<DeleteErrorInfo> error)
{
    // The limit and a poll can both end the polling in one turn of the loop; the first counts.
    if (!m_polling)
        return;
    m_polling = false;
    m_timer.stop();
    m_error = std::move(error);
    m_loop->quit();
}
