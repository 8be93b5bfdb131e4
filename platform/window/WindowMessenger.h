#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// Sends a tagged block of bytes to a top-level window of this user, addressed by its native
// handle, and waits (bounded) for the window's one-byte answer. The Linux form of handing a
// window a data message: see WindowMessageReceiver for the other end.
class WindowMessenger
{
public:
    virtual ~WindowMessenger() = default;

    // True when the window took the message and answered; the answer goes to *reply.
    virtual bool send(quint32 window, quint32 tag, const QByteArray &bytes, quint8 *reply) = 0;

    // The real messenger over the windows' local sockets.
    static WindowMessenger &system();
};

} // namespace platform
