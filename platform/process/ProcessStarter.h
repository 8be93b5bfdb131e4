#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace platform {

// One start of a program from an argument vector: no shell and no joined command line stand
// between the caller and the child.
struct ProcessStart
{
    QString program; // absolute path of the file to run, exactly as verified
    QStringList arguments;
    QString workingDirectory; // empty: the caller's
    QProcessEnvironment environment; // the child's whole environment
};

// Starts programs detached from the caller. The real one forks and execs; tests may record.
class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    // True when the child runs; its process id goes to processId when given.
    virtual bool startDetached(const ProcessStart &start, qint64 *processId) = 0;

    // The starter the program uses unless one is installed for a test.
    static ProcessStarter &system();
};

} // namespace platform
