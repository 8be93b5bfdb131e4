/*
 * Holds one event-loop thread for as long as its owner object lives, and looks that owner up
 * through SingleObjMgr.
 */
#include "cloud/threads/SharedThread.h"

#include "foundation/core/SingleObjMgr.h"

#include <QThread>

SharedThread::SharedThread()
    : m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("SharedThread"));
    m_thread->start();
}

SharedThread::~SharedThread()
{
    m_thread->quit();
    // Destroying a QThread that still runs is fatal, so the join comes before the delete.
    m_thread->wait();
    delete m_thread;
}

QThread *sharedNetworkThread()
{
    auto *owner = qobject_cast<SharedThread *>(
        SingleObjMgr::instance()->getObject(QStringLiteral("SharedThread")));
    return owner != nullptr ? owner->workerThread() : nullptr;
}
