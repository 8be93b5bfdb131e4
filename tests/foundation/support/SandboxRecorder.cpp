/*
 * Supplies GetSandboxManager with a manager that appends each scope switch to a mutex-guarded
 * list, which tests read back as a copy in call order. The list grows for the whole process.
 */
#include "SandboxRecorder.h"

#include "foundation/launch/SandboxManagerScope.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex g_mutex;
QList<QPair<int, bool>> g_switches;

class RecordingSandboxManager : public corvolite::SandboxManager
{
public:
    void switchScope(int kind, bool on) override
    {
        const QMutexLocker lock(&g_mutex);
        g_switches.append({ kind, on });
    }
};
} // namespace

extern "C" corvolite::SandboxManager *GetSandboxManager()
{
    static RecordingSandboxManager manager;
    return &manager;
}

QList<QPair<int, bool>> recordedSandboxSwitches()
{
    const QMutexLocker lock(&g_mutex);
    return g_switches;
}
