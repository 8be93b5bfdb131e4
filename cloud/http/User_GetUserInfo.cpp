/*
 * Describes the GET request for the user's cloud ids: its address, without query values, and the
 * result type built from the reply.
 */
#include "cloud/http/User_GetUserInfo.h"

#include "cloud/http/ServiceCall.h"
#include "cloud/http/User_GetUserInfo_Result.h"

QString User_GetUserInfo::apiPath() const
{
    return ServiceCall::url(QStringLiteral("/user/info"));
}

HttpResultIfPtr User_GetUserInfo::createResult(const QJsonValue &data) const
{
    return makeResult<User_GetUserInfo_Result>(data);
}
