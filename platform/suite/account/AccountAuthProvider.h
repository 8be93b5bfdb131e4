#pragma once

#include "platform/suite/IAuthProvider.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <mutex>

namespace Ledgergate {

// Signs requests to the one service that shares the account service's sessions: each gets
// "X-Ovra-Date" (seconds since the epoch) and "Authorization: OVRA-HMAC-SHA256 token=<access
// token>, sig=<hex HMAC-SHA256 keyed with the token over METHOD\nTARGET\nDATE>", TARGET being
// the path and query exactly as the request line carries them. Only https requests to the
// service's own host and port are signed, so the token never reaches anyone else; without a
// session nothing is added.
//
// Senders sign on their own threads while the account service renews the token on the GUI
// thread: the token is read and replaced under a lock.
class AccountAuthProvider : public IAuthProvider
{
public:
    // serviceUrl: the https base of the signed service; an empty or other URL signs nothing.
    explicit AccountAuthProvider(const QString &serviceUrl);

    void setAccessToken(const QString &token);
    void clearAccessToken();

    bool addAuthHeaders(QNetworkRequest *request, const QString &method,
                        const QString &url) override;

    // The request target as Qt writes it on the request line.
    static QByteArray requestTarget(const QUrl &url);
    static QByteArray signature(const QByteArray &token, const QByteArray &method,
                                const QByteArray &target, const QByteArray &date);

private:
    bool isForService(const QUrl &url) const;
    QString accessToken() const;

    const QUrl m_service;
    mutable std::mutex m_mutex;
    QString m_token;
};

} // namespace Ledgergate
