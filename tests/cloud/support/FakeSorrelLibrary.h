/*
 * Supplies a table of IPC entry points that do no IPC: each one works on a single process-wide
 * State and answers at once. After reset(), code given the table from functions() leaves its calls
 * in state(), where a test reads them back, and a test can emit the signals of state().events to
 * play the library's part. The entry points look up state() at each call, so a table made before a
 * reset() still works after it.
 */
#pragma once

#include "cloud/ipc/SorrelRecords.h"
#include "platform/sorrel/SorrelIpcFunctions.h"

#include <QGenericArgument>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

// The event object of the fake library: the signals the program connects by signature.
class FakeSorrelEvents : public QObject
{
    Q_OBJECT

signals:
    void LoginStatusChange();
    void signal_notifyActionsMapDefault(const QMap<QString, QString> &actions);
    void signal_notifyPackageEvent(const NotifyPackageEventArg &notice);
    void signal_notifyFileStateChanged(const NotifyFileStateListArg &notice);
};

// A stand-in for the IPC library that records every call made through its entry points. One
// library per process, as the real one: a test resets it before each case.
namespace fakesorrel {

// At most one of arg and notice is filled, as recordType tells. The receiver is a weak pointer and
// reads null once that object is gone.
struct Call
{
    QString method;
    QString recordType;
    SorrelIpcArg arg;
    NotifyShowtTransDeatilArg notice;
    QPointer<QObject> receiver;
    QString slot;
    QString callId;
};

struct State
{
    bool initResult = true;
    int initCalls = 0;
    int freeCalls = 0;
    QList<Call> calls;
    QStringList cancelled;
    // Not owned by the State: reset() creates and deletes it, and it is null before the first
    // reset().
    QPointer<FakeSorrelEvents> events;
};

inline State &state()
{
    static State current;
    return current;
}

inline void reset(bool initResult = true)
{
    // Deleted before the State is replaced, or the only pointer to the old object would be lost.
    // Its signal connections end with it.
    delete state().events;
    state() = State();
    state().initResult = initResult;
    state().events = new FakeSorrelEvents;
}

inline QString recordCall(Call call)
{
    // Ids count from the list's size, so after a reset() the first call is "call-1" again.
    call.callId = QStringLiteral("call-%1").arg(state().calls.size() + 1);
    state().calls << call;
    return call.callId;
}

inline platform::SorrelIpcFunctions functions()
{
    platform::SorrelIpcFunctions table;
    table.init = [](bool) {
        ++state().initCalls;
        return state().initResult;
    };
    table.asynCallEx = [](const QString &method, const QGenericArgument &arg, QObject *receiver,
                          const QString &slot) {
        // The argument is recognised by its type name and copied, as the caller's object need not
        // outlive the call. Another name leaves both records at their defaults.
        Call call { method, QString::fromLatin1(arg.name()), {}, {}, receiver, slot, {} };
        if (call.recordType == QLatin1String("SorrelIpcArg"))
            call.arg = *static_cast<const SorrelIpcArg *>(arg.data());
        else if (call.recordType == QLatin1String("NotifyShowtTransDeatilArg"))
            call.notice = *static_cast<const NotifyShowtTransDeatilArg *>(arg.data());
        return recordCall(call);
    };
    table.asynCall
        = [](const QString &method, const QStringList &, QObject *receiver, const QString &slot) {
              return recordCall(Call { method, QString(), {}, {}, receiver, slot, {} });
          };
    table.cancelCall = [](const QString &callId) {
        state().cancelled << callId;
        return true;
    };
    table.eventObject = []() -> QObject * { return state().events; };
    table.free = [] { ++state().freeCalls; };
    return table;
}

inline SorrelIpcResult result(int state, const std::vector<std::string> &list = {},
                              const std::map<std::string, std::string> &map = {})
{
    SorrelIpcResult answer;
    answer.state = state;
    answer.resultList = list;
    answer.resultMap = map;
    return answer;
}

} // namespace fakesorrel
