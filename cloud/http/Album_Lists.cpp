/*
 * Builds the GET for one page of albums, with offset and limit in the query string.
 */
#include "cloud/http/Album_Lists.h"

#include "cloud/http/Album_Lists_Result.h"
#include "cloud/http/ServiceCall.h"

QString Album_Lists::apiPath() const
{
    // The "?" is added here, so the path given to url must not carry a query already.
    return QStringLiteral("%1?%2=%3&%4=%5")
        .arg(ServiceCall::url(QStringLiteral("/album/lists")), QStringLiteral("offset"),
             ServiceCall::queryValue(offset), QStringLiteral("limit"),
             ServiceCall::queryValue(limit));
}

HttpResultIfPtr Album_Lists::createResult(const QJsonValue &data) const
{
    return makeResult<Album_Lists_Result>(data);
}
