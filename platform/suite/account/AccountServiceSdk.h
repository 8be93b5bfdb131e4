#pragma once

#include "platform/suite/KAccountSdkProxy.h"
#include "platform/suite/account/AccountAuthProvider.h"
#include "platform/suite/account/AccountServiceConfig.h"
#include "platform/suite/account/CredentialPrompt.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QTimer>

class QNetworkReply;

namespace Ledgergate {

// The suite's account service over HTTPS: signs in with the credentials the prompt gives (or,
// silently, with the stored session), reads the user's record and picture, renews the
// short-lived access token before it runs out, and logs the user out when a renewal is refused.
// A renewal that cannot reach the service keeps the session and tries again later.
//
// The connection trusts only the configured authority and checks the service's host name. The
// access token lives in memory only; the refresh token in the session file (0600), which is
// removed at logout. The signed-in account is the account "commonweb".
//
// GUI thread only.
class AccountServiceSdk : public KAccountSdkProxy
{
    Q_OBJECT

public:
    static const QString kAccountName;

    AccountServiceSdk(const AccountServiceConfig &config, CredentialPrompt &prompt,
                      QObject *parent = nullptr);
    ~AccountServiceSdk() override;

    // Signs in with the stored session when there is one; the inner object's initFinished()
    // follows once that is decided.
    void start();

    bool login(const QVariantMap &request) override;
    bool isNeedAutoLogin() const override;
    // Signs with the session's access token while a user is signed in.
    IAuthProvider *getAuthProvider() const override;

    // "$XDG_STATE_HOME/photolumigrid/account-session".
    static QString defaultSessionFile();
    // "$XDG_CACHE_HOME/photolumigrid/avatars".
    static QString defaultAvatarFolder();

signals:
    // A login that did not succeed: refused, cancelled, unreachable or not trusted.
    void loginFailed();

private:
    enum class TokenUse { SignIn, Renewal, StoredSession };

    bool canContact() const;
    QNetworkReply *post(const QString &path, const QJsonObject &body);
    QNetworkReply *get(const QString &path, qint64 maxBytes);
    QNetworkReply *bounded(QNetworkReply *reply, qint64 maxBytes) const;
    // A sign-in's verdict goes back to the prompt, which stays open after a refusal.
    void requestTokens(const QString &path, const QJsonObject &body, TokenUse use,
                       const CredentialPrompt::Verdict &verdict = {});
    void onTokenReply(QNetworkReply *reply, TokenUse use, const CredentialPrompt::Verdict &verdict);
    void acceptTokens(const QJsonObject &tokens, TokenUse use);
    void onTokensRefused(QNetworkReply *reply, TokenUse use);
    void renew();
    void fetchUserInfo();
    void onUserInfoReply(QNetworkReply *reply);
    void onAvatarReply(QNetworkReply *reply, const QJsonObject &record);
    void endSession();
    QString storedRefreshToken() const;
    void finishStart();

    AccountServiceConfig m_config;
    CredentialPrompt &m_prompt;
    QNetworkAccessManager m_network;
    QSslConfiguration m_ssl;
    QTimer m_renewal;
    QString m_accessToken;
    mutable AccountAuthProvider m_authProvider;
    QString m_userId;
    // Counts sessions, so that a reply of an ended session changes nothing.
    int m_session = 0;
    bool m_starting = false;
};

} // namespace Ledgergate
