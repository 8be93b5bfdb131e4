/*
 * Provides the shared messenger, built on first use with the default timeout.
 */
#include "platform/window/WindowMessenger.h"

#include "platform/window/LocalWindowMessenger.h"

namespace platform {

WindowMessenger &WindowMessenger::system()
{
    static LocalWindowMessenger messenger;
    return messenger;
}

} // namespace platform
