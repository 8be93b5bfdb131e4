/*
 * Splits a deletion into batches and runs one job after another until one fails. Each admitted
 * deletion is counted in m_running until its batches end, and shutDown sets the stop flag under
 * the same mutex, so a deletion is either refused or waited for.
 */
#include "cloud/queues/HttpBatchDelete.h"

#include "cloud/http/UserInfoReaderTool.h"
#include "cloud/queues/HttpBatchDeleteImpl.h"

namespace {

constexpr int kBatchSize = 100;

} // namespace

HttpBatchDelete::HttpBatchDelete(UserInfoReaderTool &reader, HttpSyncClient &client,
                                 std::chrono::milliseconds pollingLimit)
    : m_reader(reader)
    , m_client(client)
    , m_pollingLimit(pollingLimit)
{
}

bool HttpBatchDelete::batchDeleteCloudFiles(const std::vector<qint64> &ids,
                                            std::vector<qint64> *deleted) const
{
    {
        const std::lock_guard<std::mutex> lock(m_runningMutex);
        if (m_stopped)
            return ids.empty();
        ++m_running;
    }
    const bool ok = runBatches(ids, deleted);
    // Notifying with the mutex held keeps shutDown from returning while m_idle is still in use
    // here.
    const std::lock_guard<std::mutex> lock(m_runningMutex);
    if (--m_running == 0)
        m_idle.notify_all();
    return ok;
}

void HttpBatchDelete::shutDown()
{
    std::unique_lock<std::mutex> lock(m_runningMutex);
    m_stopped = true;
    m_idle.wait(lock, [this] { return m_running == 0; });
}

bool HttpBatchDelete::runBatches(const std::vector<qint64> &ids, std::vector<qint64> *deleted) const
{
    std::vector<std::vector<qint64>> batches;
    splitIdBatches(ids, batches, kBatchSize);
    for (const std::vector<qint64> &batch : batches) {
        HttpBatchDeleteImpl job(batch, m_reader, m_client, m_pollingLimit, m_stopped);
        // A null result means success. If the second batch fails, deleted has gained only the
        // first batch's ids.
        if (job.execute())
            return false;
        if (deleted != nullptr)
            deleted->insert(deleted->end(), batch.begin(), batch.end());
    }
    return true;
}
