#pragma once

#include <QString>
#include <functional>
#include <memory>

// One task of the usage-event queue, run on the queue's worker.
class AsynDcTaskIf
{
public:
    virtual int taskKind() const = 0;
    virtual bool isUnlimited() const = 0;
    virtual void setContext(std::shared_ptr<void> context) = 0;
    virtual QString taskId() const = 0;
    virtual ~AsynDcTaskIf() = default;
    virtual void run() = 0;
    virtual void setCallback(std::function<bool()> callback) { m_callback = std::move(callback); }
    // False when no callback is set, else the callback's answer.
    virtual bool invokeCallback() { return m_callback ? m_callback() : false; }

private:
    std::function<bool()> m_callback;
};
