#pragma once

#include "platform/suite/web/KxWebViewAsynJSObject.h"

class PLoginManager;
struct KxWebViewJSContext;

// The suite's account as the account panel's page reads it ("common.account"): who is logged
// in, the name to show and the round picture as a data address, so the page needs no file of
// this machine. GUI thread only.
class PvAccountScriptObject : public KxWebViewAsynJSObject
{
    Q_OBJECT

public:
    PvAccountScriptObject(PLoginManager &login, QObject *parent, WebScriptRunner *runner);

public slots:
    // "logined" always; "userid", "nickname" and "avatar" while a user is logged in.
    void getUserInfo(KxWebViewJSContext &ctx);

private:
    PLoginManager &m_login;
};
