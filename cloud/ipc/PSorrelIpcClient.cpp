/*
 * Forwards calls to a table of functions loaded from the cloud client's library. Calls and the
 * lookup of the event object first pass through ensureInit, which remembers the outcome of the
 * single init; a refused call returns an empty id or false. Events come the other way:
 * connectEvents ties the library's login event to a slot here, which passes it on as a Qt signal.
 */
#include "cloud/ipc/PSorrelIpcClient.h"

#include "cloud/ipc/SorrelRecords.h"
#include "foundation/helpers/InstallPaths.h"

#include <QMetaMethod>

PSorrelIpcClient *PSorrelIpcClient::instance()
{
    static PSorrelIpcClient client(platform::SorrelIpcFunctions::loadFrom(suiteProgramDir()));
    return &client;
}

PSorrelIpcClient::PSorrelIpcClient(const platform::SorrelIpcFunctions &functions)
    : m_functions(functions)
{
    // Done before the first call can be sent, because the answers are delivered by the type names
    // registered here.
    sorrelrecords::registerMetaTypes();
}

bool PSorrelIpcClient::ensureInit()
{
    // Concurrent first callers wait here until init has finished, so they read a settled
    // m_initResult. An incomplete function table gives false without calling init.
    std::call_once(m_initOnce,
                   [this] { m_initResult = m_functions.isComplete() && m_functions.init(false); });
    m_initialised = m_initResult;
    return m_initResult;
}

QString PSorrelIpcClient::asyncCallEx(const QString &method, const QGenericArgument &arg,
                                      QObject *receiver, const QString &slot)
{
    if (!ensureInit())
        return QString();
    return m_functions.asynCallEx(method, arg, receiver, slot);
}

QString PSorrelIpcClient::asyncCall(const QString &method, const QStringList &args,
                                    QObject *receiver, const QString &slot)
{
    if (!ensureInit())
        return QString();
    return m_functions.asynCall(method, args, receiver, slot);
}

bool PSorrelIpcClient::cancelCall(const QString &callId)
{
    return ensureInit() && m_functions.cancelCall(callId);
}

QObject *PSorrelIpcClient::eventObject()
{
    ensureInit();
    // Completeness is the test here, not the result of init, so the library is asked for its event
    // object even when init returned false.
    return m_functions.isComplete() ? m_functions.eventObject() : nullptr;
}

void PSorrelIpcClient::connectEvents()
{
    connectEvent(eventObject(), "LoginStatusChange()", this, "onSorrelLoginStatusChanged()");
}

void PSorrelIpcClient::onSorrelLoginStatusChanged()
{
    emit sigSorrelLoginStatusChanged(true);
}

void PSorrelIpcClient::freeIpc()
{
    if (m_initialised)
        m_functions.free();
}

bool PSorrelIpcClient::connectEvent(QObject *events, const char *signal, QObject *receiver,
                                    const char *slot)
{
    if (!events || !receiver)
        return false;
    const QMetaObject *source = events->metaObject();
    // Normalising removes needless spaces and const references, as the meta-object stores them:
    // "f( const QString & )" is looked up as "f(QString)". A signature that is not found gives -1.
    const int signalIndex = source->indexOfSignal(QMetaObject::normalizedSignature(signal));
    const int slotIndex
        = receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot));
    if (signalIndex < 0 || slotIndex < 0)
        return false;
    return bool(QObject::connect(events, source->method(signalIndex), receiver,
                                 receiver->metaObject()->method(slotIndex)));
}
