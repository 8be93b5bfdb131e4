#pragma once

#include <QString>
#include <QStringList>

// How the controller starts the suite's programs: both ways start an argument vector, never a
// joined command line, and only after the program is verified. Tests record the starts.
class ProgramStarts
{
public:
    virtual ~ProgramStarts() = default;
    // The suite runtime's detached start.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // The verified process start with a working folder; errorCode receives errno on failure.
    virtual bool createProcess(const QString &program, const QStringList &arguments,
                               const QString &workingFolder, int *errorCode)
        = 0;
};
