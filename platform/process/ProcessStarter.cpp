#include "platform/process/ProcessStarter.h"

#include <QProcess>

namespace platform {

namespace {
class DetachedProcessStarter : public ProcessStarter
{
public:
    bool startDetached(const ProcessStart &start, qint64 *processId) override
    {
        QProcess process;
        process.setProgram(start.program);
        process.setArguments(start.arguments);
        process.setWorkingDirectory(start.workingDirectory);
        process.setProcessEnvironment(start.environment);
        return process.startDetached(processId);
    }
};
} // namespace

ProcessStarter &ProcessStarter::system()
{
    static DetachedProcessStarter starter;
    return starter;
}

} // namespace platform
