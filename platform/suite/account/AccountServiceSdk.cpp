/*
 * Signs a user in to the account service and keeps that session alive. Token requests from the
 * prompt, the stored session and the renewal timer all pass through requestTokens() to
 * onTokenReply(), which accepts or refuses the answer. Acceptance stores the tokens, arms the
 * renewal timer and, unless it was a renewal, publishes the account and fetches the user's record
 * and then the picture to complete it. Requests remember the value of m_session they were sent
 * under, so replies that outlive endSession() are dropped. m_starting lets finishStart() tell the
 * end of a start from the end of a later login.
 */
#include "platform/suite/account/AccountServiceSdk.h"

#include "platform/files/PrivateFile.h"
#include "platform/suite/AccountSdkCore.h"
#include "platform/suite/account/CredentialPrompt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonValue>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QUrl>
#include <limits>

namespace Ledgergate {

namespace {

constexpr int kTransferTimeoutMs = 30000;
// A renewal that could not reach the service is tried again after this long.
constexpr int kRenewalRetryMs = 5000;
// Also the delay when "expires_in" is missing, not a number or not positive, because the computed
// half is then 0.
constexpr int kShortestRenewalMs = 500;
// A session file holds one token; a larger file is not ours.
constexpr qint64 kMaxSessionFileSize = 4096;
constexpr qint64 kMaxAvatarSize = 4 * 1024 * 1024;
// A token or user record is a few hundred bytes; a body larger than this is not one.
constexpr qint64 kMaxRecordSize = 64 * 1024;
// Token lifetimes beyond a year are taken as a year; the renewal comes at half the lifetime, and
// a timer runs for at most 2^31 - 1 ms.
constexpr qint64 kLongestLifetimeSeconds = 365LL * 24 * 3600;
// Half of the longest lifetime is 15,768,000,000 ms, so this limit does take effect: the longest
// wait is about 24.8 days.
constexpr qint64 kLongestRenewalMs = std::numeric_limits<int>::max();

// A variable set to an empty text counts as unset. The fallback is appended to the home folder as
// it is, so it must begin with a slash.
QString xdgFolder(const char *variable, const QString &fallback)
{
    const QString folder = qEnvironmentVariable(variable);
    return folder.isEmpty() ? QDir::homePath() + fallback : folder;
}

// Half the lifetime the service gave, in 64 bits: a large or odd "expires_in" neither overflows
// nor makes the client renew without pause.
int renewalDelayMs(const QJsonValue &expiresIn)
{
    const double seconds = expiresIn.toDouble();
    // The value is limited while still a double, because converting one outside the range of
    // qint64 is undefined.
    const qint64 lifetime
        = seconds > 0 ? qint64(qMin(seconds, double(kLongestLifetimeSeconds))) : qint64(0);
    // A lifetime of 3600 s gives 1,800,000 ms; 0 s gives the shortest delay, 500 ms.
    return int(qBound<qint64>(kShortestRenewalMs, lifetime * 1000 / 2, kLongestRenewalMs));
}

// Tells a service that said no from one that gave no usable answer. Without an HTTP response the
// attribute is empty and the status becomes 0, so a lost connection is not a refusal, and neither
// is a 500. Callers drop a session only on a refusal.
bool isRefusal(const QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status == 401 || status == 403;
}

} // namespace

const QString AccountServiceSdk::kAccountName = QStringLiteral("commonweb");

// The prompt is kept by reference and must outlive this object.
AccountServiceSdk::AccountServiceSdk(const AccountServiceConfig &config, CredentialPrompt &prompt,
                                     QObject *parent)
    : KAccountSdkProxy(parent)
    , m_config(config)
    , m_prompt(prompt)
    , m_ssl(QSslConfiguration::defaultConfiguration())
    , m_authProvider(config.signedServiceUrl)
{
    // The service is trusted through its own authority alone, never the system's list.
    m_ssl.setCaCertificates(QSslCertificate::fromPath(config.caFile, QSsl::Pem));
    m_ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Each accepted renewal sets its own next delay and each unreachable one sets the retry delay;
    // a repeating timer would send further renewals while one is still pending.
    m_renewal.setSingleShot(true);
    connect(&m_renewal, &QTimer::timeout, this, &AccountServiceSdk::renew);
}

AccountServiceSdk::~AccountServiceSdk() = default;

QString AccountServiceSdk::defaultSessionFile()
{
    return xdgFolder("XDG_STATE_HOME", QStringLiteral("/.local/state"))
        + QStringLiteral("/photolumigrid/account-session");
}

QString AccountServiceSdk::defaultAvatarFolder()
{
    return xdgFolder("XDG_CACHE_HOME", QStringLiteral("/.cache"))
        + QStringLiteral("/photolumigrid/avatars");
}

void AccountServiceSdk::start()
{
    if (storedRefreshToken().isEmpty() || !canContact()) {
        emit core()->initFinished();
        return;
    }
    // Set before the request, so that the paths ending in finishStart() find it: a failed token
    // request, an unusable user record, or the picture's reply.
    m_starting = true;
    requestTokens(QStringLiteral("/v1/sessions/refresh"),
                  { { QStringLiteral("refresh_token"), storedRefreshToken() } },
                  TokenUse::StoredSession);
}

// Interactive and later silent logins come through here too; the flag is then false and nothing is
// emitted.
void AccountServiceSdk::finishStart()
{
    if (!m_starting)
        return;
    m_starting = false;
    emit core()->initFinished();
}

bool AccountServiceSdk::isNeedAutoLogin() const
{
    return !storedRefreshToken().isEmpty();
}

// The pointer stays the same across sessions, while acceptTokens() and endSession() change the
// token inside the object. The member is mutable because this const method hands it out for
// non-const use.
IAuthProvider *AccountServiceSdk::getAuthProvider() const
{
    return &m_authProvider;
}

// start() and login() check this before anything is sent. The later requests do not repeat it:
// they need a session, which only follows a passed check, and m_config does not change.
bool AccountServiceSdk::canContact() const
{
    const QUrl base(m_config.baseUrl);
    return base.isValid() && base.scheme() == QLatin1String("https") && !base.host().isEmpty();
}

// For a silent login, true only means that the request was sent; its outcome comes later. An
// interactive login returns when the prompt has finished, so true then means signed in.
bool AccountServiceSdk::login(const QVariantMap &request)
{
    if (!canContact()) {
        emit loginFailed();
        return false;
    }
    // The key must match the caller's spelling exactly; under another spelling the value reads as
    // false and the prompt opens.
    if (request.value(QStringLiteral("bSlient")).toBool()) {
        const QString token = storedRefreshToken();
        if (token.isEmpty()) {
            emit loginFailed();
            return false;
        }
        requestTokens(QStringLiteral("/v1/sessions/refresh"),
                      { { QStringLiteral("refresh_token"), token } }, TokenUse::StoredSession);
        return true;
    }
    // May run several times in one login, once for each pair submitted. The verdict travels with
    // its request, so the answer returns to the pair it belongs to.
    const bool accepted = m_prompt.ask([this](const QString &userId, const QString &password,
                                              const CredentialPrompt::Verdict &verdict) {
        requestTokens(
            QStringLiteral("/v1/sessions"),
            { { QStringLiteral("user_id"), userId }, { QStringLiteral("password"), password } },
            TokenUse::SignIn, verdict);
    });
    // A single refused pair does not emit loginFailed(); only a prompt that ends without an
    // accepted pair does.
    if (!accepted)
        emit loginFailed();
    return accepted;
}

QNetworkReply *AccountServiceSdk::post(const QString &path, const QJsonObject &body)
{
    // Joined as text, so a path within baseUrl is kept; resolving a path that begins with a slash
    // would replace it.
    QNetworkRequest request(QUrl(m_config.baseUrl + path));
    request.setSslConfiguration(m_ssl);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    return bounded(m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)),
                   kMaxRecordSize);
}

// Needs m_accessToken, so it may only be called once acceptTokens() has set it.
QNetworkReply *AccountServiceSdk::get(const QString &path, qint64 maxBytes)
{
    QNetworkRequest request(QUrl(m_config.baseUrl + path));
    request.setSslConfiguration(m_ssl);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setRawHeader("Authorization", "Bearer " + m_accessToken.toLatin1());
    return bounded(m_network.get(request), maxBytes);
}

// The transfer timeout only ends a silent transfer: a body without end, or one dripped a byte at
// a time, is ended here, and the reply finishes with an error as any failed request does.
QNetworkReply *AccountServiceSdk::bounded(QNetworkReply *reply, qint64 maxBytes) const
{
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, maxBytes](qint64 received, qint64 total) {
                // The total is -1 while the length is unknown, and then only the received bytes
                // count. A declared length over the limit ends the request without waiting for the
                // body. Exactly maxBytes still passes.
                if (received > maxBytes || total > maxBytes)
                    reply->abort();
            });
    // With the reply as context, the timer does nothing once the reply has been deleted.
    QTimer::singleShot(m_config.requestDeadlineMs, reply, &QNetworkReply::abort);
    return reply;
}

void AccountServiceSdk::requestTokens(const QString &path, const QJsonObject &body, TokenUse use,
                                      const CredentialPrompt::Verdict &verdict)
{
    QNetworkReply *reply = post(path, body);
    const int session = m_session;
    connect(reply, &QNetworkReply::finished, this, [this, reply, use, session, verdict] {
        // Comes before the session check so that dropped replies are released too. The deletion
        // waits for the event loop, so the handler can still read the reply.
        reply->deleteLater();
        if (session == m_session)
            onTokenReply(reply, use, verdict);
    });
}

void AccountServiceSdk::onTokenReply(QNetworkReply *reply, TokenUse use,
                                     const CredentialPrompt::Verdict &verdict)
{
    const QJsonObject tokens = QJsonDocument::fromJson(reply->read(kMaxRecordSize)).object();
    // A body that does not parse becomes an empty object and fails here. The user id matters
    // beyond the session, since onAvatarReply() builds a file name from it. A renewal must name
    // the same user, because acceptTokens() leaves m_userId alone for it.
    const bool usable = reply->error() == QNetworkReply::NoError
        && IAccount::isUsableUserId(tokens.value(QStringLiteral("user_id")).toString())
        && !tokens.value(QStringLiteral("access_token")).toString().isEmpty()
        && !tokens.value(QStringLiteral("refresh_token")).toString().isEmpty()
        && (use != TokenUse::Renewal
            || tokens.value(QStringLiteral("user_id")).toString() == m_userId);
    if (usable) {
        // Comes before the verdict, so the session is already in place when the prompt closes and
        // login() returns.
        acceptTokens(tokens, use);
        if (verdict)
            verdict(QString());
    } else if (verdict) {
        // The dialog is still open: the user corrects the pair or cancels.
        verdict(isRefusal(reply)
                    ? tr("The account or the password is wrong.")
                    : tr("The account service cannot be reached. Please try again later."));
    } else {
        onTokensRefused(reply, use);
    }
}

void AccountServiceSdk::acceptTokens(const QJsonObject &tokens, TokenUse use)
{
    m_accessToken = tokens.value(QStringLiteral("access_token")).toString();
    m_authProvider.setAccessToken(m_accessToken);
    const QString refreshToken = tokens.value(QStringLiteral("refresh_token")).toString();
    // The new token must replace the old one in the file, since renew() reads it from there and no
    // copy is kept in memory.
    platform::writePrivateFile(m_config.sessionFile, refreshToken.toUtf8());
    m_renewal.start(renewalDelayMs(tokens.value(QStringLiteral("expires_in"))));
    // A renewal changes only the tokens and the timer; the account and its user details stay as
    // published.
    if (use == TokenUse::Renewal)
        return;
    m_userId = tokens.value(QStringLiteral("user_id")).toString();
    // Published first with the id alone, so the sign-in does not wait for the record and picture;
    // onAvatarReply() publishes it again with them.
    setAccount(kAccountName, IAccount(m_userId, true));
    fetchUserInfo();
}

void AccountServiceSdk::onTokensRefused(QNetworkReply *reply, TokenUse use)
{
    const bool refused = isRefusal(reply);
    // A failed renewal emits no loginFailed(). If the service was not reached, the timer is armed
    // again, so attempts repeat every 5 seconds after each failure until one is answered.
    if (use == TokenUse::Renewal) {
        if (refused)
            endSession();
        else
            m_renewal.start(kRenewalRetryMs);
        return;
    }
    // A stored session the service no longer knows is of no use at the next start either.
    if (use == TokenUse::StoredSession && refused)
        QFile::remove(m_config.sessionFile);
    emit loginFailed();
    finishStart();
}

void AccountServiceSdk::renew()
{
    const QString token = storedRefreshToken();
    // Empty also when the file was removed, has grown too large or cannot be opened; the session
    // then ends without asking the service.
    if (token.isEmpty()) {
        endSession();
        return;
    }
    requestTokens(QStringLiteral("/v1/sessions/refresh"),
                  { { QStringLiteral("refresh_token"), token } }, TokenUse::Renewal);
}

void AccountServiceSdk::fetchUserInfo()
{
    QNetworkReply *reply = get(QStringLiteral("/v1/me"), kMaxRecordSize);
    const int session = m_session;
    connect(reply, &QNetworkReply::finished, this, [this, reply, session] {
        reply->deleteLater();
        if (session == m_session)
            onUserInfoReply(reply);
    });
}

void AccountServiceSdk::onUserInfoReply(QNetworkReply *reply)
{
    const QJsonObject record = QJsonDocument::fromJson(reply->read(kMaxRecordSize)).object();
    // The account published by acceptTokens() stays signed in without its details; only the
    // picture request is skipped.
    if (reply->error() != QNetworkReply::NoError
        || record.value(QStringLiteral("user_id")).toString() != m_userId) {
        finishStart();
        return;
    }
    QNetworkReply *avatar = get(QStringLiteral("/v1/me/avatar"), kMaxAvatarSize);
    const int session = m_session;
    // The record is copied into the handler, so its text is published together with the picture
    // or, if that fails, without one.
    connect(avatar, &QNetworkReply::finished, this, [this, avatar, record, session] {
        avatar->deleteLater();
        if (session == m_session)
            onAvatarReply(avatar, record);
    });
}

void AccountServiceSdk::onAvatarReply(QNetworkReply *reply, const QJsonObject &record)
{
    AccountUserInfo info;
    info.userText = record.value(QStringLiteral("user_text")).toString();
    info.companyAccount = record.value(QStringLiteral("company")).toBool();
    const QByteArray png = reply->read(kMaxAvatarSize);
    // Decoding only proves that the bytes are a PNG; the file gets them as received. On a failure
    // avatarPath stays empty and the rest of the record is still published.
    if (reply->error() == QNetworkReply::NoError && !QImage::fromData(png, "PNG").isNull()) {
        const QString path
            = m_config.avatarFolder + QLatin1Char('/') + m_userId + QStringLiteral(".png");
        if (platform::writePrivateFile(path, png))
            info.avatarPath = path;
    }
    setAccount(kAccountName, IAccount(m_userId, true, info));
    finishStart();
}

void AccountServiceSdk::endSession()
{
    // A request sent under session 0 finds 1 when its reply arrives and is ignored; otherwise a
    // late record or picture could publish the ended account again.
    ++m_session;
    m_renewal.stop();
    m_accessToken.clear();
    m_authProvider.clearAccessToken();
    m_userId.clear();
    QFile::remove(m_config.sessionFile);
    // Comes last, so whatever setAccount() sets off finds the tokens, the user id and the file
    // already cleared.
    setAccount(kAccountName, IAccount());
}

// Every failure gives an empty text, which the callers treat as no session. A missing file has
// size 0 and fails at open(). The size is checked before reading: 4096 bytes pass, 4097 do not.
// Trimming allows a line break after the token.
QString AccountServiceSdk::storedRefreshToken() const
{
    QFile file(m_config.sessionFile);
    if (m_config.sessionFile.isEmpty() || file.size() > kMaxSessionFileSize
        || !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace Ledgergate
