/*
 * Adds a date and an HMAC signature to requests bound for one configured service. A request passes
 * the address check, then the token is copied out under the lock, and the signature is computed
 * from that copy without holding it. Both headers are set only at the end, so a refused request is
 * left unchanged.
 */
#include "platform/suite/account/AccountAuthProvider.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QNetworkRequest>

namespace Ledgergate {

namespace {

constexpr int kHttpsPort = 443;

} // namespace

AccountAuthProvider::AccountAuthProvider(const QString &serviceUrl)
    : m_service(serviceUrl)
{
}

void AccountAuthProvider::setAccessToken(const QString &token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_token = token;
}

void AccountAuthProvider::clearAccessToken()
{
    // Must not take the lock itself: setAccessToken does, and the mutex is not recursive.
    setAccessToken(QString());
}

QString AccountAuthProvider::accessToken() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_token;
}

bool AccountAuthProvider::isForService(const QUrl &url) const
{
    const auto https = QLatin1String("https");
    // The default port fills in for a missing one, so a URL without a port matches the same host
    // written with ":443".
    return m_service.isValid() && m_service.scheme() == https && !m_service.host().isEmpty()
        && url.scheme() == https && url.host() == m_service.host()
        && url.port(kHttpsPort) == m_service.port(kHttpsPort);
}

QByteArray AccountAuthProvider::requestTarget(const QUrl &url)
{
    QUrl::FormattingOptions options
        = QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment | QUrl::FullyEncoded;
    QUrl copy = url;
    if (copy.path().isEmpty())
        copy.setPath(QStringLiteral("/"));
    else
        options |= QUrl::NormalizePathSegments;
    return copy.toEncoded(options);
}

QByteArray AccountAuthProvider::signature(const QByteArray &token, const QByteArray &method,
                                          const QByteArray &target, const QByteArray &date)
{
    // For a GET of "/a?x=1" at second 1700000000 the signed text is "GET", "/a?x=1" and
    // "1700000000" joined by newlines. The result is 64 lower-case hex digits.
    return QMessageAuthenticationCode::hash(method + '\n' + target + '\n' + date, token,
                                            QCryptographicHash::Sha256)
        .toHex();
}

bool AccountAuthProvider::addAuthHeaders(QNetworkRequest *request, const QString &method,
                                         const QString &)
{
    if (request == nullptr || !isForService(request->url()))
        return false;
    // Read once, so the signature and the header carry the same token even if it is renewed
    // meanwhile.
    const QByteArray token = accessToken().toUtf8();
    if (token.isEmpty())
        return false;
    // The same value is signed and sent, since a second clock reading could differ and break the
    // match.
    const QByteArray date = QByteArray::number(QDateTime::currentSecsSinceEpoch());
    const QByteArray sig = signature(token, method.toUtf8(), requestTarget(request->url()), date);
    request->setRawHeader("X-Ovra-Date", date);
    request->setRawHeader("Authorization", "OVRA-HMAC-SHA256 token=" + token + ", sig=" + sig);
    return true;
}

} // namespace Ledgergate
