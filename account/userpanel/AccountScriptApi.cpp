/*
 * Answers a page's question about the signed-in account by writing into the reply of the call it
 * was handed.
 */
#include "account/userpanel/AccountScriptApi.h"

#include "platform/suite/KAccountSdkProxy.h"
#include "platform/suite/web/KxWebViewJSContext.h"

const QString AccountScriptApi::kName = QStringLiteral("common.account");

AccountScriptApi::AccountScriptApi(const Ledgergate::KAccountSdkProxy *sdk, QObject *parent,
                                   WebScriptRunner *runner)
    : KxWebViewAsynJSObject(parent, runner)
    , m_sdk(sdk)
{
}

void AccountScriptApi::getUserInfo(KxWebViewJSContext &ctx)
{
    const Ledgergate::IAccount *account = m_sdk ? m_sdk->getAccount(QString()) : nullptr;
    // An account without a user id counts as signed out. The null test must come first, since
    // there is no account without a service.
    const bool signedIn = account && account->isLogined() && !account->userId().isEmpty();
    ctx.reply[QStringLiteral("logined")] = signedIn;
    if (!signedIn)
        return;
    // Pages read these keys by name, so they have to keep their spelling.
    ctx.reply[QStringLiteral("userId")] = account->userId();
    ctx.reply[QStringLiteral("userText")] = account->userInfo().userText;
    ctx.reply[QStringLiteral("companyAccount")] = account->userInfo().companyAccount;
}
