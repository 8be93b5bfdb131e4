#include "cloud/userinfo/UserInfoReaderTool.h"

#include "cloud/network/SharedThread.h"

#include <QThread>

UserInfoReaderTool::UserInfoReaderTool()
{
    if (QThread *shared = sharedNetworkThread())
        moveToThread(shared);
}
