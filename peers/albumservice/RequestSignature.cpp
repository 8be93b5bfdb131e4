#include "RequestSignature.h"

#include "AccountStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <httplib.h>
#include <openssl/crypto.h>

namespace {

constexpr qint64 kMaxClockSkewSeconds = 300;

struct Authorization
{
    QByteArray token;
    QByteArray sig;
};

Authorization parseAuthorization(const QByteArray &header)
{
    const QByteArray scheme = "OVRA-HMAC-SHA256 ";
    Authorization parsed;
    if (!header.startsWith(scheme))
        return parsed;
    for (const QByteArray &part : header.mid(scheme.size()).split(',')) {
        const QByteArray item = part.trimmed();
        if (item.startsWith("token="))
            parsed.token = item.mid(6);
        else if (item.startsWith("sig="))
            parsed.sig = item.mid(4);
    }
    return parsed;
}

bool isRecent(const QByteArray &date)
{
    bool ok = false;
    const qint64 seconds = date.toLongLong(&ok);
    return ok && qAbs(QDateTime::currentSecsSinceEpoch() - seconds) <= kMaxClockSkewSeconds;
}

} // namespace

QString signedRequestUser(AccountStore &accounts, const httplib::Request &request)
{
    const Authorization authorization
        = parseAuthorization(QByteArray::fromStdString(request.get_header_value("Authorization")));
    const QByteArray date = QByteArray::fromStdString(request.get_header_value("X-Ovra-Date"));
    if (authorization.token.isEmpty() || authorization.sig.isEmpty() || !isRecent(date))
        return QString();
    const QByteArray expected = QMessageAuthenticationCode::hash(
                                    QByteArray::fromStdString(request.method) + '\n'
                                        + QByteArray::fromStdString(request.target) + '\n' + date,
                                    authorization.token, QCryptographicHash::Sha256)
                                    .toHex();
    if (expected.size() != authorization.sig.size()
        || CRYPTO_memcmp(expected.constData(), authorization.sig.constData(),
                         size_t(expected.size()))
            != 0)
        return QString();
    return accounts.userForAccess(QString::fromUtf8(authorization.token));
}
