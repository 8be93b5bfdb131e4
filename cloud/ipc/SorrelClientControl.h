#pragma once

class PSorrelIpcClient;

// What a view needs of the cloud client before it hands work to it: whether it runs, its start,
// and the IPC client whose login-status event tells that it has come up. Tests replace the
// process steps.
class SorrelClientControl
{
public:
    explicit SorrelClientControl(PSorrelIpcClient &ipc)
        : m_ipc(ipc)
    {
    }
    virtual ~SorrelClientControl() = default;

    virtual bool isRunning();
    virtual void start();
    PSorrelIpcClient &ipc() const { return m_ipc; }

private:
    PSorrelIpcClient &m_ipc;
};
