/*
 * Builds the query for one page of pictures, starting at offset, and makes the result that holds
 * the page.
 */
#include "cloud/http/Files_Lists.h"

#include "cloud/http/Files_Lists_Result.h"
#include "cloud/http/ServiceCall.h"

QString Files_Lists::apiPath() const
{
    // Filled in one pass: an encoded device id such as "a%20b" would be damaged by chained arg
    // calls, which read "%20" as a place marker.
    return QStringLiteral("%1?%2=%3&%4=%5&%6=%7")
        .arg(ServiceCall::url(QStringLiteral("/files/lists")), QStringLiteral("offset"),
             ServiceCall::queryValue(offset), QStringLiteral("limit"),
             ServiceCall::queryValue(limit), QStringLiteral("deviceid"),
             ServiceCall::queryValue(deviceId));
}

HttpResultIfPtr Files_Lists::createResult(const QJsonValue &data) const
{
    return makeResult<Files_Lists_Result>(data);
}
