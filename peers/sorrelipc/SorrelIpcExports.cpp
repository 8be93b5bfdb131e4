// The cloud client's IPC library: the six entry points the program resolves by name.

#include "peers/sorrelipc/SorrelIpcHub.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <memory>

#define SORRELIPC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
QMutex hubLock;
std::unique_ptr<SorrelIpcHub> hub;

// The hub is made once and freed once, at the program's end after its last call; the lock only
// orders those two against the calls.
SorrelIpcHub *currentHub()
{
    QMutexLocker locker(&hubLock);
    return hub.get();
}
} // namespace

SORRELIPC_EXPORT bool SorrelIpcInit(bool)
{
    QMutexLocker locker(&hubLock);
    if (!hub)
        hub.reset(SorrelIpcHub::create());
    return bool(hub);
}

SORRELIPC_EXPORT QString SorrelIpcAsynCallEx(const QString &method, const QGenericArgument &arg,
                                             QObject *receiver, const QString &slot)
{
    SorrelIpcHub *current = currentHub();
    return current ? current->callEx(method, arg, receiver, slot) : QString();
}

SORRELIPC_EXPORT QString SorrelIpcAsynCall(const QString &method, const QStringList &args,
                                           QObject *receiver, const QString &slot)
{
    SorrelIpcHub *current = currentHub();
    return current ? current->call(method, args, receiver, slot) : QString();
}

SORRELIPC_EXPORT bool SorrelIpcCancelCall(const QString &callId)
{
    SorrelIpcHub *current = currentHub();
    return current && current->cancel(callId);
}

SORRELIPC_EXPORT QObject *SorrelIpcEventObject()
{
    SorrelIpcHub *current = currentHub();
    return current ? current->eventObject() : nullptr;
}

SORRELIPC_EXPORT void SorrelIpcFree()
{
    std::unique_ptr<SorrelIpcHub> released;
    {
        QMutexLocker locker(&hubLock);
        released.swap(hub);
    }
}
