#pragma once

#include "app/controller/ProgramStarts.h"

// The program's own starts: both through the verified start of the launch checks.
class VerifiedProgramStarts : public ProgramStarts
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
    bool createProcess(const QString &program, const QStringList &arguments,
                       const QString &workingFolder, int *errorCode) override;
};
