/*
 * Builds the POST that deletes an album and says what becomes of its pictures.
 */
#include "cloud/http/Album_Delete.h"

#include "cloud/http/Empty_Result.h"
#include "cloud/http/ServiceCall.h"

QString Album_Delete::apiPath() const
{
    return ServiceCall::url(QStringLiteral("/album/del_album"));
}

QByteArray Album_Delete::buildBody() const
{
    // del_photo is sent in either case; its default of 0 doesn't ask for the pictures to be
    // deleted.
    return ServiceCall::body(
        { { QStringLiteral("albumid"), albumId }, { QStringLiteral("del_photo"), delPhoto } });
}

HttpResultIfPtr Album_Delete::createResult(const QJsonValue &data) const
{
    return makeResult<Empty_Result>(data);
}
