/*
 * Builds the GET that asks about one agreement version, carried in the query string.
 */
#include "cloud/http/Album_Agree_Get.h"

#include "cloud/http/Album_Agree_Get_Result.h"
#include "cloud/http/ServiceCall.h"

QString Album_Agree_Get::apiPath() const
{
    // One arg call fills all places in a single pass, so a percent escape in the version isn't
    // taken for a placeholder.
    return QStringLiteral("%1?%2=%3")
        .arg(ServiceCall::url(QStringLiteral("/agree/get")), QStringLiteral("version"),
             ServiceCall::queryValue(version));
}

HttpResultIfPtr Album_Agree_Get::createResult(const QJsonValue &data) const
{
    return makeResult<Album_Agree_Get_Result>(data);
}
