#include "cloud/manager/CloudSharedObjects.h"

#include "cloud/http/CommonHttpReq.h"
#include "cloud/http/UserInfoReaderTool.h"
#include "cloud/queues/HttpGetThumbnail.h"
#include "cloud/threads/SharedThread.h"
#include "foundation/core/SingleObjMgr.h"

#include <QThread>

namespace {

// A name that is registered already keeps its object, and the one built here is ours to drop
// (for the thread owner that also stops the thread it just started).
void registerNew(SingleObjMgr &registry, const QString &name, QObject *object,
                 unsigned int priority)
{
    registry.addObject(name, object, priority);
    if (registry.getObject(name) != object)
        delete object;
}

} // namespace

void registerCloudSharedObjects(SingleObjMgr &registry)
{
    // The thread comes first: the tools below move onto it while they are built.
    registerNew(registry, QStringLiteral("SharedThread"), new SharedThread, 10000);
    registerNew(registry, QStringLiteral("UserInfoReaderTool"), new UserInfoReaderTool, 10);
    registerNew(registry, QStringLiteral("CommonHttpReq"), new CommonHttpReq, 2000);
    registerNew(registry, QStringLiteral("HttpGetThumbnail"), new HttpGetThumbnail, 400);
    QThread *shared = sharedNetworkThread();
    if (shared != nullptr && registry.thread() == QThread::currentThread())
        registry.moveToThread(shared);
}
