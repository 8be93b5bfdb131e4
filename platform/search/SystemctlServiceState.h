#pragma once

#include "platform/search/UserServiceState.h"

namespace platform {

// The service manager's own answer, "systemctl --user is-enabled <unit>": a unit that is
// disabled, masked or unknown, and a system without systemctl, count as switched off.
class SystemctlServiceState : public UserServiceState
{
public:
    explicit SystemctlServiceState(const QString &systemctl = QStringLiteral("/usr/bin/systemctl"));

    bool isEnabled(const QString &unitName) const override;

private:
    QString m_systemctl;
};

} // namespace platform
