#pragma once

#include <QObject>

// Reads the logged-in user's information for the user-information reader, which finds it in
// SingleObjMgr under "UserInfoReaderTool". It lives on the shared network thread from
// construction on (it stays on the constructing thread when no shared thread is registered).
class UserInfoReaderTool : public QObject
{
    Q_OBJECT

public:
    UserInfoReaderTool();
};
