/*
 * Starts programs and opens documents, in both cases only after the target has passed the launch
 * checks. Each entry point normalises the path once and uses that result for the check and for the
 * start, so the two cannot differ. Programs share one start routine, which makes the scenario
 * record, settles the child's environment and enters a sandbox scope; documents go to the
 * desktop's opener inside a scope of the same kind.
 */
#include "foundation/launch/SafeLaunch.h"

#include "foundation/launch/LaunchContext.h"
#include "foundation/launch/LaunchVerify.h"
#include "foundation/launch/SandboxManagerScope.h"
#include "foundation/launch/ScenarioEnv.h"
#include "platform/modules/LibrarySearchFolder.h"
#include "platform/process/CommandLine.h"
#include "platform/process/DocumentOpener.h"
#include "platform/process/ProcessStarter.h"

namespace corvolite {

namespace {
const QString kScenarioTag = QStringLiteral("WardenRunProcess");
constexpr int kLaunchSandboxKind = 2;

// The hand-over carries the parameters as the one text the suite's programs read, quoted so
// that they split back into the same arguments.
std::optional<QString> parameterText(const std::optional<QStringList> &arguments)
{
    // Absent must stay absent: an empty list still becomes a text and can cause a hand-over, while
    // no text never does.
    if (!arguments)
        return std::nullopt;
    return platform::commandLineFromArguments(*arguments);
}

bool isProgramVerb(const QString &verb)
{
    return verb.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0
        || verb.compare(QLatin1String("runas"), Qt::CaseInsensitive) == 0;
}

bool startVerifiedProgram(const QString &program, const std::optional<QStringList> &arguments,
                          const QString &currentDirectory,
                          const std::optional<QProcessEnvironment> &environment, qint64 *processId)
{
    // Has to be a named object that outlives the start, because its destructor withdraws the
    // published variables.
    const ScenarioEnvRecord record
        = makeScenarioEnv(kScenarioTag, program, parameterText(arguments));
    platform::ProcessStart start;
    start.program = program;
    start.arguments = arguments.value_or(QStringList());
    start.workingDirectory = currentDirectory;
    if (environment) {
        start.environment = *environment;
    } else {
        // The child's variables go into this copy, so the process's own environment stays
        // unchanged. When no hand-over is needed the record is empty and addTo adds nothing.
        start.environment = QProcessEnvironment::systemEnvironment();
        platform::LibrarySearchFolder::process().applyTo(&start.environment);
        record.addTo(&start.environment);
    }
    // Declared after the record, so the scope is left before the hand-over is withdrawn.
    const SandboxManagerScope scope(kLaunchSandboxKind);
    return LaunchContext::current().seams().starter->startDetached(start, processId);
}
} // namespace

bool safeCreateProcess(const QString &application, const std::optional<QStringList> &arguments,
                       const QString &currentDirectory,
                       const std::optional<QProcessEnvironment> &environment, qint64 *processId)
{
    const QString program = normalisedLaunchPath(application);
    if (application.isEmpty() || !verifyNormalisedLaunchTarget(program))
        return false;
    return startVerifiedProgram(program, arguments, currentDirectory, environment, processId);
}

bool safeShellExecute(const ShellExecuteRequest &request)
{
    if (request.byItemList || request.verb.isEmpty() || request.file.isEmpty())
        return false;
    const QString target = normalisedLaunchPath(request.file);
    // A program file with any other verb falls through to the document branch, which accepts only
    // "open". A program therefore never reaches the desktop's opener: "open" and "runas" start it
    // here, and "print" is refused below.
    if (isProgramFile(target) && isProgramVerb(request.verb)) {
        if (!verifyNormalisedLaunchTarget(target))
            return false;
        return startVerifiedProgram(target, request.parameters, request.directory, std::nullopt,
                                    nullptr);
    }
    // A document opens in an application the desktop starts; no hand-over can reach it.
    if (!verifyNormalisedShellTarget(target)
        || request.verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return false;
    const SandboxManagerScope scope(kLaunchSandboxKind);
    return LaunchContext::current().seams().opener->openDocument(target);
}

} // namespace corvolite
