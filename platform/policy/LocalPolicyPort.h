#pragma once

#include "platform/policy/PolicyPort.h"

namespace platform {

// The policy port over a local socket (PolicySocket.h): the message goes out whole, the reply
// is read until the service closes, every wait bounded. A service run by another user is not
// spoken to.
class LocalPolicyPort : public PolicyPort
{
public:
    std::int32_t connectPort(const QString &portName, QByteArray *message,
                             quint32 *replyLength) override;
};

} // namespace platform
