#pragma once

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

class HttpSyncClient;
class UserInfoReaderTool;

// Deletes cloud files in batches of 100, one batch after the other, each a deletion job of the
// album service that is polled to its end. Blocks its caller, whose thread runs a nested event
// loop while a batch is polled. A deletion may run on any thread; shutDown ends them all.
class HttpBatchDelete
{
public:
    HttpBatchDelete(UserInfoReaderTool &reader, HttpSyncClient &client,
                    std::chrono::milliseconds pollingLimit = std::chrono::minutes(10));
    HttpBatchDelete(const HttpBatchDelete &) = delete;
    HttpBatchDelete &operator=(const HttpBatchDelete &) = delete;

    // True when every batch was deleted (also for no ids). The first failing batch ends the
    // deletion; the batches before it stay deleted and their ids are appended to deleted.
    bool batchDeleteCloudFiles(const std::vector<qint64> &ids,
                               std::vector<qint64> *deleted = nullptr) const;

    // Ends the running deletions at their next poll and fails every later one; returns once no
    // deletion uses the reader or the client any more, so both may go afterwards.
    void shutDown();

private:
    bool runBatches(const std::vector<qint64> &ids, std::vector<qint64> *deleted) const;

    UserInfoReaderTool &m_reader;
    HttpSyncClient &m_client;
    const std::chrono::milliseconds m_pollingLimit;
    std::atomic<bool> m_stopped { false };
    // The deletions under way, counted so that shutDown can wait for the last one.
    mutable std::mutex m_runningMutex;
    mutable std::condition_variable m_idle;
    mutable int m_running = 0;
};
