#pragma once

#include "foundation/services/LoginState.h"
#include "platform/suite/KCoreApplication.h"
#include "platform/suite/account/AccountServiceSdk.h"
#include "platform/suite/account/CredentialPrompt.h"
#include "tests/cloud/support/CloudServices.h"

#include <QTemporaryDir>
#include <QTest>

// A user of the account service ("ann" unless told, password "secret") signed in through the real
// account SDK, installed in the application frame, so that album service requests are signed
// with the session; the user's id as the login state gives it.
class SignedInUser : public LoginState
{
public:
    explicit SignedInUser(CloudServices &services, const QString &user = QStringLiteral("ann"))
        : m_services(services)
        , m_prompt(user)
        , m_sdk(config(services, m_folder), m_prompt)
    {
        frame()->setAccountSDK(&m_sdk);
    }
    ~SignedInUser() override { frame()->setAccountSDK(nullptr); }

    // A new session, also when one is open already.
    bool signIn()
    {
        const QString issued = QStringLiteral("POST /v1/sessions 200");
        const int before = m_services.accounts().requestCount(issued);
        m_sdk.login({});
        return QTest::qWaitFor(
            [&] {
                const Ledgergate::IAccount *account
                    = m_sdk.getAccount(Ledgergate::AccountServiceSdk::kAccountName);
                return account && account->isLogined()
                    && m_services.accounts().requestCount(issued) > before;
            },
            ServicePeer::kWaitMs);
    }

    bool isLogined() const override { return true; }
    QString userId() const override { return m_prompt.user; }
    void login(int) override { }

    Ledgergate::AccountServiceSdk &sdk() { return m_sdk; }

private:
    class Prompt : public Ledgergate::CredentialPrompt
    {
    public:
        explicit Prompt(const QString &name)
            : user(name)
        {
        }
        // Submits the pair and leaves the outcome to the account's notifications.
        bool ask(const Submit &submit) override
        {
            submit(user, QStringLiteral("secret"), [](const QString &) {});
            return true;
        }
        const QString user;
    };

    static KCoreApplication *frame()
    {
        return qobject_cast<KCoreApplication *>(QCoreApplication::instance());
    }
    static Ledgergate::AccountServiceConfig config(const CloudServices &services,
                                                   const QTemporaryDir &folder)
    {
        Ledgergate::AccountServiceConfig config;
        config.baseUrl = services.accountsUrl();
        config.caFile = CloudServices::caFile();
        config.sessionFile = folder.filePath(QStringLiteral("account-session"));
        config.avatarFolder = folder.filePath(QStringLiteral("avatars"));
        config.signedServiceUrl = CloudServices::albumUrl();
        return config;
    }

    CloudServices &m_services;
    QTemporaryDir m_folder;
    Prompt m_prompt;
    Ledgergate::AccountServiceSdk m_sdk;
};
