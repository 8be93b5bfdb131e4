#pragma once

#include <QString>

class QNetworkRequest;

namespace Ledgergate {

// The account SDK's signer of web-service requests. Any thread that sends may call it.
class IAuthProvider
{
public:
    // Adds, in place, the headers that authorise the request for the suite's service; false
    // when it added none. url is the request's URL as the caller set it.
    virtual bool addAuthHeaders(QNetworkRequest *request, const QString &method, const QString &url)
        = 0;
    virtual ~IAuthProvider() = default;
};

} // namespace Ledgergate
