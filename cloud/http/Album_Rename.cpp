/*
 * Builds the POST that gives an album a new name; the album is found by id, not by its old name.
 */
#include "cloud/http/Album_Rename.h"

#include "cloud/http/Empty_Result.h"
#include "cloud/http/ServiceCall.h"

QString Album_Rename::apiPath() const
{
    return ServiceCall::url(QStringLiteral("/album/rename"));
}

QByteArray Album_Rename::buildBody() const
{
    return ServiceCall::body(
        { { QStringLiteral("albumid"), albumId }, { QStringLiteral("name"), name } });
}

HttpResultIfPtr Album_Rename::createResult(const QJsonValue &data) const
{
    // The reply is read as an Empty_Result, so the new name doesn't come back through it.
    return makeResult<Empty_Result>(data);
}
