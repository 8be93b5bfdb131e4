#pragma once

#include "platform/window/WindowMessenger.h"

namespace platform {

// Connects to the window's socket in the runtime folder, writes one frame and waits at most
// the given time for each step, so that a hung or vanished receiver never blocks the sender.
class LocalWindowMessenger : public WindowMessenger
{
public:
    explicit LocalWindowMessenger(int timeoutMs = 3000);

    bool send(quint32 window, quint32 tag, const QByteArray &bytes, quint8 *reply) override;

private:
    int m_timeoutMs;
};

} // namespace platform
