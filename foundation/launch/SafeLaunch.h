#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

// The only ways the system starts another program or opens a file with another program: each
// verifies its target first (LaunchVerify.h), hands a scenario over where one is needed
// (ScenarioEnv.h) and starts inside a sandbox scope. Programs start from an argument vector,
// exactly at the path that was verified, with symbolic links resolved. Safe from any thread.

namespace corvolite {

// Starts the program detached. arguments absent means no parameters at all (which differs from
// an empty list for the scenario hand-over). A given environment is the child's whole
// environment and carries no hand-over; without one the child gets this process's environment
// and its hand-over. The child's process id goes to processId when given.
bool safeCreateProcess(const QString &application, const std::optional<QStringList> &arguments,
                       const QString &currentDirectory,
                       const std::optional<QProcessEnvironment> &environment = std::nullopt,
                       qint64 *processId = nullptr);

// One shell-execute request. A program with the verb "open" or "runas" (letter case ignored)
// is verified and started as a program (there is no elevation here: "runas" starts it as the
// current user); anything else is verified as a document and opened with the desktop's
// application for it, which only the verb "open" does here.
struct ShellExecuteRequest
{
    QString verb;
    QString file;
    std::optional<QStringList> parameters;
    QString directory;
    bool byItemList = false; // the target named by a shell item list: there is no path to verify
};

bool safeShellExecute(const ShellExecuteRequest &request);

} // namespace corvolite
