#pragma once

#include "platform/sorrel/SorrelIpcFunctions.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <mutex>

class QGenericArgument;

// The one gateway to the cloud client's IPC library. The library is initialised on first use,
// once for the life of this object, whatever the outcome; a library that failed to initialise
// sends nothing (an empty call id) and is never freed. Used from the GUI thread and the cloud
// manager's thread.
class PSorrelIpcClient : public QObject
{
    Q_OBJECT

public:
    // The process's client over the library in the suite's program folder.
    static PSorrelIpcClient *instance();
    explicit PSorrelIpcClient(const platform::SorrelIpcFunctions &functions);

    bool ensureInit();
    bool initialised() const { return m_initialised; }
    // arg is a record named by its type ("SorrelIpcArg", "NotifyShowtTransDeatilArg"); the
    // answer reaches the receiver's slot of that bare name as (bool, QString, SorrelIpcResult).
    QString asyncCallEx(const QString &method, const QGenericArgument &arg, QObject *receiver,
                        const QString &slot);
    // The answer reaches the slot as (bool, QString, KRpcResponse).
    QString asyncCall(const QString &method, const QStringList &args, QObject *receiver,
                      const QString &slot);
    bool cancelCall(const QString &callId);
    QObject *eventObject();
    // Each call adds one more connection of the library's login-status event.
    void connectEvents();
    void freeIpc();

    // Connects a signal of the library's event object to a slot by their signatures (the event
    // object comes from a library loaded at run time); false when either is missing.
    static bool connectEvent(QObject *events, const char *signal, QObject *receiver,
                             const char *slot);

signals:
    void sigSorrelLoginStatusChanged(bool loggedIn);

public slots:
    void onSorrelLoginStatusChanged();

private:
    platform::SorrelIpcFunctions m_functions;
    std::once_flag m_initOnce;
    bool m_initResult = false;
    bool m_initialised = false;
};
