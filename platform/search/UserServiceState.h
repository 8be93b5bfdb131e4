#pragma once

#include <QString>

namespace platform {

// Whether one of the user's background services is switched on (it starts with the session).
class UserServiceState
{
public:
    virtual ~UserServiceState() = default;
    virtual bool isEnabled(const QString &unitName) const = 0;
};

} // namespace platform
