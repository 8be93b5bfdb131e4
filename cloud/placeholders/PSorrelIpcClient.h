#pragma once

// Placeholder for the cloud client's IPC client: no IPC library is loaded yet, so there is
// nothing to free and the client never counts as running.
class PSorrelIpcClient
{
public:
    static PSorrelIpcClient *instance();

    bool isSorrelClientRunning() const { return false; }
    void freeIpc() { }
};
