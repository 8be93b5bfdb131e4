#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace platform {

// The connection statuses of the policy port, with the values the suite's port speaks.
constexpr std::int32_t kPolicyPortSuccess = 0;
constexpr std::int32_t kPolicyPortObjectNameNotFound = std::int32_t(0xC0000034u);
constexpr std::int32_t kPolicyPortConnectionRefused = std::int32_t(0xC0000236u);
constexpr std::int32_t kPolicyPortIoTimeout = std::int32_t(0xC00000B5u);

// The suite's local policy service: one connection carries one message as its connection
// information and brings the service's reply back in the same block.
class PolicyPort
{
public:
    virtual ~PolicyPort() = default;
    // Sends the message to the named port; on success the reply replaces it and its length
    // goes to replyLength. A negative status is a failure.
    virtual std::int32_t connectPort(const QString &portName, QByteArray *message,
                                     quint32 *replyLength)
        = 0;

    // The port the program uses unless a test has put its own in place.
    static PolicyPort &current();
    // nullptr puts the system's port back.
    static void setCurrent(PolicyPort *port);
};

} // namespace platform
