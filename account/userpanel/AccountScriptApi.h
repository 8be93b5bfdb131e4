#pragma once

#include "platform/suite/web/KxWebViewAsynJSObject.h"

struct KxWebViewJSContext;
namespace Ledgergate {
class KAccountSdkProxy;
}

// The host's account methods for the program's own pages, registered under "common.account":
// getUserInfo answers who is signed in. The reply is built from the account's record field by
// field, so nothing of the session (tokens, the picture's local path) reaches a page.
class AccountScriptApi : public KxWebViewAsynJSObject
{
    Q_OBJECT

public:
    // The name pages call the methods under.
    static const QString kName;

    // sdk may be null (no account service): nobody is signed in then.
    AccountScriptApi(const Ledgergate::KAccountSdkProxy *sdk, QObject *parent,
                     WebScriptRunner *runner);

public slots:
    // {"logined": bool, "userId", "userText", "companyAccount": bool}; the last three only while
    // someone is signed in.
    void getUserInfo(KxWebViewJSContext &ctx);

private:
    const Ledgergate::KAccountSdkProxy *m_sdk;
};
