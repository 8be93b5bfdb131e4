#pragma once

#include "account/usage/DcTaskQueue.h"
#include "account/usage/PhotoDataCollect.h"
#include "account/usage/PhotoUsageEvents.h"
#include "account/usage/ToolboxMonitor.h"
#include "platform/probes/SystemWindowsVersion.h"

class KDcInfoC;
class LoginState;
class PhotoStartupContext;
class PSettings;

// The program's usage reporting: the consent-gated road to the collector, the task queue, the
// event builders and the toolbox monitor. The composition root owns one; the queue's worker
// stops before the road it posts on goes away.
class PhotoUsage
{
public:
    PhotoUsage(KDcInfoC &collector, const PSettings *consent, const LoginState *login,
               const PhotoStartupContext &startup, const QString &installRoot);

    PhotoDataCollect &dataCollect() { return m_dataCollect; }
    PhotoUsageEvents &events() { return m_events; }
    ToolboxMonitor &toolboxMonitor() { return m_toolboxMonitor; }

private:
    PhotoDataCollect m_dataCollect;
    SystemWindowsVersion m_windows;
    DcTaskQueue m_queue;
    PhotoUsageEvents m_events;
    ToolboxMonitor m_toolboxMonitor;
};
