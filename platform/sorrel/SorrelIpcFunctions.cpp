/*
 * Builds the table of IPC entry points from the library in one folder. loadFrom has resolve look
 * up each symbol by its exported name, then lets isComplete decide whether the caller gets that
 * table or an empty one.
 */
#include "platform/sorrel/SorrelIpcFunctions.h"

#include "platform/modules/LibraryExports.h"

namespace platform {

namespace {
template<typename Function> void resolve(const QString &path, const char *name, Function &function)
{
    // The cast is unchecked, so each name must be paired with the member whose signature the
    // library really exports.
    function = reinterpret_cast<Function>(exportOfLibraryAt(path, name));
}
} // namespace

bool SorrelIpcFunctions::isComplete() const
{
    return init && asynCallEx && asynCall && cancelCall && eventObject && free;
}

const QString &SorrelIpcFunctions::libraryFileName()
{
    static const QString name = QStringLiteral("libsorrelipc.so");
    return name;
}

SorrelIpcFunctions SorrelIpcFunctions::loadFrom(const QString &folder)
{
    SorrelIpcFunctions functions;
    if (folder.isEmpty())
        return functions;
    const QString path = folder + QLatin1Char('/') + libraryFileName();
    resolve(path, "SorrelIpcInit", functions.init);
    resolve(path, "SorrelIpcAsynCallEx", functions.asynCallEx);
    resolve(path, "SorrelIpcAsynCall", functions.asynCall);
    resolve(path, "SorrelIpcCancelCall", functions.cancelCall);
    resolve(path, "SorrelIpcEventObject", functions.eventObject);
    resolve(path, "SorrelIpcFree", functions.free);
    // One null entry discards the other five, so callers need no check per function.
    return functions.isComplete() ? functions : SorrelIpcFunctions();
}

} // namespace platform
