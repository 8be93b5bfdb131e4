/*
 * Builds the POST that creates an album from its name alone.
 */
#include "cloud/http/Album_Create.h"

#include "cloud/http/Empty_Result.h"
#include "cloud/http/ServiceCall.h"

QString Album_Create::apiPath() const
{
    return ServiceCall::url(QStringLiteral("/album/create"));
}

QByteArray Album_Create::buildBody() const
{
    return ServiceCall::body({ { QStringLiteral("name"), name } });
}

HttpResultIfPtr Album_Create::createResult(const QJsonValue &data) const
{
    // The reply is read as an Empty_Result, so the new album's id is not available from it.
    return makeResult<Empty_Result>(data);
}
