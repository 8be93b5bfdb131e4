/*
 * Sends both kinds of start through one launch function and turns a failed one into an error code.
 */
#include "app/controller/VerifiedProgramStarts.h"

#include "foundation/launch/SafeLaunch.h"

#include <cerrno>

bool VerifiedProgramStarts::startDetached(const QString &program, const QStringList &arguments)
{
    return corvolite::safeCreateProcess(program, arguments, QString());
}

bool VerifiedProgramStarts::createProcess(const QString &program, const QStringList &arguments,
                                          const QString &workingFolder, int *errorCode)
{
    // Cleared first, so that an errno left by an earlier call is not reported as the cause of this
    // failure.
    errno = 0;
    const bool started = corvolite::safeCreateProcess(program, arguments, workingFolder);
    if (!started && errorCode)
        // A refused verification sets no errno of its own.
        *errorCode = errno != 0 ? errno : EACCES;
    return started;
}
