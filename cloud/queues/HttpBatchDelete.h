#pragma once

#include <QtGlobal>
#include <chrono>
#include <vector>

class HttpSyncClient;
class UserInfoReaderTool;

// Deletes cloud files in batches of 100, one batch after the other, each a deletion job of the
// album service that is polled to its end. Blocks its caller, whose thread runs a nested event
// loop while a batch is polled.
class HttpBatchDelete
{
public:
    HttpBatchDelete(UserInfoReaderTool &reader, HttpSyncClient &client,
                    std::chrono::milliseconds pollingLimit = std::chrono::minutes(10));

    // True when every batch was deleted (also for no ids). The first failing batch ends the
    // deletion; the batches before it stay deleted and their ids are appended to deleted.
    bool batchDeleteCloudFiles(const std::vector<qint64> &ids,
                               std::vector<qint64> *deleted = nullptr) const;

private:
    UserInfoReaderTool &m_reader;
    HttpSyncClient &m_client;
    const std::chrono::milliseconds m_pollingLimit;
};
