#pragma once

#include <QString>
#include <QThread>

class QGenericArgument;
class QObject;
class SorrelIpcEvents;
class SorrelIpcLink;

// What one initialisation of the library sets up: the link's thread, the link and the event
// object, all of which live on that thread until the library is freed.
class SorrelIpcHub
{
public:
    // Null when there is no runtime folder to find the client in.
    static SorrelIpcHub *create();
    ~SorrelIpcHub();
    SorrelIpcHub(const SorrelIpcHub &) = delete;
    SorrelIpcHub &operator=(const SorrelIpcHub &) = delete;

    QString callEx(const QString &method, const QGenericArgument &arg, QObject *receiver,
                   const QString &slot);
    QString call(const QString &method, const QStringList &args, QObject *receiver,
                 const QString &slot);
    bool cancel(const QString &callId);
    QObject *eventObject() const;

private:
    SorrelIpcHub(const QString &socketPath, const QString &clientPath);

    QThread m_thread;
    SorrelIpcEvents *m_events;
    SorrelIpcLink *m_link;
};
