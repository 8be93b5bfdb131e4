#pragma once

#include <QObject>

class QThread;

// Owns the shared network thread: started in the constructor, it only runs its event loop, and
// the HTTP services live on it. The destructor quits the thread and joins it without time limit.
// Registered in SingleObjMgr under "SharedThread" so that it is released last.
class SharedThread : public QObject
{
    Q_OBJECT

public:
    SharedThread();
    ~SharedThread() override;

    QThread *workerThread() const { return m_thread; }

private:
    QThread *m_thread;
};

// The thread of the registered "SharedThread"; null when none is registered.
QThread *sharedNetworkThread();
