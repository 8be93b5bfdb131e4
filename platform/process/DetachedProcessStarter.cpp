/*
 * Starts a program through a temporary QProcess, which may go out of scope because the detached
 * child runs on without it.
 */
#include "platform/process/DetachedProcessStarter.h"

#include <QProcess>

namespace platform {

bool DetachedProcessStarter::startDetached(const ProcessStart &start, qint64 *processId)
{
    QProcess process;
    process.setProgram(start.program);
    process.setArguments(start.arguments);
    process.setWorkingDirectory(start.workingDirectory);
    process.setProcessEnvironment(start.environment);
    return process.startDetached(processId);
}

} // namespace platform
