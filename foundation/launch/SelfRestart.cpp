/*
 * Starts a program from a command line put together as text, and restarts the running program with
 * its own arguments plus extra text. A restart cuts the part after the executable's path out of
 * the command line and passes it on as a single string. The start joins program and arguments into
 * one line, splits that into tokens, checks the first token and launches it with the rest.
 */
#include "foundation/launch/SelfRestart.h"

#include "foundation/launch/LaunchContext.h"
#include "foundation/launch/LaunchVerify.h"
#include "foundation/launch/SafeLaunch.h"
#include "foundation/launch/SandboxManagerScope.h"
#include "foundation/settings/CommandLineParsing.h"
#include "platform/process/CommandLine.h"

#include <QCoreApplication>

namespace corvolite {

namespace {
constexpr int kRestartSandboxKind = 3;
} // namespace

QString sandboxedCommandLine(const QString &program, const QStringList &arguments)
{
    const QString quoted = program.startsWith(QLatin1Char('"'))
        ? program
        : QLatin1Char('"') + program + QLatin1Char('"');
    return quoted + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
}

bool startProcessSandboxed(const QString &program, const QStringList &arguments)
{
    // The program starts from an argument vector: the tokens of the command line it is given.
    const QStringList tokens
        = MultiHelper::splitCommandLine(sandboxedCommandLine(program, arguments));
    if (tokens.isEmpty() || !verifyLaunchTarget(tokens.constFirst()))
        return false;
    // safeCreateProcess checks the target again and enters its own scope, of kind 2, inside this
    // one of kind 3.
    const SandboxManagerScope scope(kRestartSandboxKind);
    return safeCreateProcess(tokens.constFirst(), tokens.mid(1), QString());
}

bool restartSelfFrom(const QString &commandLine, const QString &executablePath,
                     const QString &extraArguments)
{
    if (executablePath.isEmpty())
        return false;
    const int at = commandLine.indexOf(executablePath, 0, Qt::CaseSensitive);
    if (at < 0)
        return false;
    // For "/opt/app" -x with the path in quotes, the one character skipped is the closing quote,
    // leaving " -x"; without quotes it is the space, leaving "-x". Nothing is put before
    // extraArguments, so a caller who wants a separate argument begins it with a space.
    QString arguments = commandLine.mid(at + executablePath.size() + 1);
    arguments += extraArguments;
    // This one element may hold several arguments; they are separated when the joined line is
    // split.
    return startProcessSandboxed(executablePath, QStringList { arguments });
}

bool restartSelf(const QString &extraArguments)
{
    const QString commandLine = platform::commandLineFromArguments(QCoreApplication::arguments());
    return restartSelfFrom(commandLine, LaunchContext::current().seams().executablePath,
                           extraArguments);
}

} // namespace corvolite
