#pragma once

#include <QString>
#include <QStringList>

class QGenericArgument;
class QObject;

namespace platform {

// The cloud client's IPC library as a table of its six entry points. The program loads the
// library once from the suite's program folder; tests fill the table with fakes.
struct SorrelIpcFunctions
{
    using Init = bool (*)(bool);
    using AsynCallEx = QString (*)(const QString &method, const QGenericArgument &arg,
                                   QObject *receiver, const QString &slot);
    using AsynCall = QString (*)(const QString &method, const QStringList &args, QObject *receiver,
                                 const QString &slot);
    using CancelCall = bool (*)(const QString &callId);
    using EventObject = QObject *(*)();
    using Free = void (*)();

    Init init = nullptr;
    AsynCallEx asynCallEx = nullptr;
    AsynCall asynCall = nullptr;
    CancelCall cancelCall = nullptr;
    EventObject eventObject = nullptr;
    Free free = nullptr;

    // A table lacking any entry counts as no library at all.
    bool isComplete() const;

    static const QString &libraryFileName();
    // Loads the library from the folder by its absolute path; an empty table when the folder
    // is empty, the file is missing or an entry point is not exported.
    static SorrelIpcFunctions loadFrom(const QString &folder);
};

} // namespace platform
