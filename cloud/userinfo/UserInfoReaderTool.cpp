/*
 * Construction hands the reader's event handling to the shared network thread.
 */
#include "cloud/userinfo/UserInfoReaderTool.h"

#include "cloud/http/SharedThread.h"

#include <QThread>

UserInfoReaderTool::UserInfoReaderTool()
{
    if (QThread *shared = sharedNetworkThread())
        moveToThread(shared);
}
