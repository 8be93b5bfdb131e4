#pragma once

#include "platform/process/ProcessStarter.h"

namespace platform {

// Starts the program detached, in its working folder and environment.
class DetachedProcessStarter : public ProcessStarter
{
public:
    bool startDetached(const ProcessStart &start, qint64 *processId) override;
};

} // namespace platform
