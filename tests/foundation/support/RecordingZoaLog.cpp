// A log library for tests: it counts the calls the log facade makes and keeps the last message.

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#define RECORDING_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// With the starting limit of 3, canWrite(3) is true and canWrite(4) is false until recordingReset
// sets another limit.
std::atomic<int> g_limit { 3 };
std::atomic<int> g_canWriteCalls { 0 };
std::atomic<int> g_writeCalls { 0 };
std::atomic<int> g_wideWriteCalls { 0 };
std::mutex g_mutex;
std::string g_lastMessage;
} // namespace

RECORDING_EXPORT bool canWrite(int level)
{
    ++g_canWriteCalls;
    return level <= g_limit;
}

RECORDING_EXPORT int writeMsgFmt(int, const char *, int, const char *, const char *,
                                 const char *format, va_list args)
{
    ++g_writeCalls;
    char message[512] = {};
    // vsnprintf cuts the text at 511 characters plus the terminating zero. Formatting happens
    // before the lock is taken, so the mutex is held just for the copy.
    std::vsnprintf(message, sizeof message, format, args);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lastMessage = message;
    return 1;
}

RECORDING_EXPORT int writeMsgFmtW(int, const char *, int, const char *, const char16_t *,
                                  const char16_t *, va_list)
{
    ++g_wideWriteCalls;
    return 1;
}

RECORDING_EXPORT void recordingReset(int limit)
{
    // The last message is not cleared here, so a test should look at the write count before it
    // relies on the text.
    g_limit = limit;
    g_canWriteCalls = 0;
    g_writeCalls = 0;
    g_wideWriteCalls = 0;
}

RECORDING_EXPORT int recordingCanWriteCalls()
{
    return g_canWriteCalls;
}

RECORDING_EXPORT int recordingWriteCalls()
{
    return g_writeCalls;
}

RECORDING_EXPORT int recordingWideWriteCalls()
{
    return g_wideWriteCalls;
}

RECORDING_EXPORT const char *recordingLastMessage()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Each thread has its own copy, so the returned pointer outlives the lock and stays good until
    // the same thread calls again.
    static thread_local std::string copy;
    copy = g_lastMessage;
    return copy.c_str();
}
