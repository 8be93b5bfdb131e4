/*
 * Builds the POST that puts pictures into an album; albumId and fileIds must be set before the
 * body is built.
 */
#include "cloud/http/Album_AddPhoto.h"

#include "cloud/http/Empty_Result.h"
#include "cloud/http/ServiceCall.h"

QString Album_AddPhoto::apiPath() const
{
    return ServiceCall::url(QStringLiteral("/album/add_photo"));
}

QByteArray Album_AddPhoto::buildBody() const
{
    return ServiceCall::body({ { QStringLiteral("albumid"), albumId },
                               { QStringLiteral("fileid"), ServiceCall::idArray(fileIds) } });
}

HttpResultIfPtr Album_AddPhoto::createResult(const QJsonValue &data) const
{
    // The caller gets an Empty_Result, with no album data to read.
    return makeResult<Empty_Result>(data);
}
