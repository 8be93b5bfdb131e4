// SingleObjMgr::registerSharedObjects lives here, beside the objects it builds: the registry is
// part of the foundation library, which must not link the cloud library above it.

#include "cloud/network/CommonHttpReq.h"
#include "cloud/network/SharedThread.h"
#include "cloud/thumbnails/HttpGetThumbnail.h"
#include "cloud/userinfo/UserInfoReaderTool.h"
#include "foundation/core/SingleObjMgr.h"

#include <QThread>

namespace {

// A name that is registered already keeps its object, and the one built here is ours to drop
// (for the thread owner that also stops the thread it just started).
void registerNew(SingleObjMgr *registry, const QString &name, QObject *object,
                 unsigned int priority)
{
    registry->addObject(name, object, priority);
    if (registry->getObject(name) != object)
        delete object;
}

} // namespace

void SingleObjMgr::registerSharedObjects()
{
    // The thread comes first: the tools below move onto it while they are built.
    registerNew(this, QStringLiteral("SharedThread"), new SharedThread, 10000);
    registerNew(this, QStringLiteral("UserInfoReaderTool"), new UserInfoReaderTool, 10);
    registerNew(this, QStringLiteral("CommonHttpReq"), new CommonHttpReq, 2000);
    registerNew(this, QStringLiteral("HttpGetThumbnail"), new HttpGetThumbnail, 400);
    QThread *shared = sharedNetworkThread();
    if (shared != nullptr && thread() == QThread::currentThread())
        moveToThread(shared);
}
