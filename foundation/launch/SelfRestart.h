#pragma once

#include <QString>
#include <QStringList>

// Starting a program inside the host's sandbox scope, and restarting the running program with
// its own command line. Both answer only whether a process was started.

namespace corvolite {

// The program (put in double quotes unless it begins with one), a space and the arguments
// joined with single spaces: the one command line the started program is given.
QString sandboxedCommandLine(const QString &program, const QStringList &arguments);

// Starts the command line above when the program passes the launch checks: the program token of
// that line is the file that is verified and the one that runs, and the rest of the line splits
// into its arguments as the program would split it itself.
bool startProcessSandboxed(const QString &program, const QStringList &arguments);

// Restarts the program from its command line: the text after the executable's path (found with
// letter case counting) less the one character that ends the path, with extraArguments appended
// as they stand.
bool restartSelfFrom(const QString &commandLine, const QString &executablePath,
                     const QString &extraArguments);
// The same with this process's own command line and executable.
bool restartSelf(const QString &extraArguments);

} // namespace corvolite
