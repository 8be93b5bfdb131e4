/*
 * Builds the POST that takes the listed pictures out of one album.
 */
#include "cloud/http/Album_RemovePhoto.h"

#include "cloud/http/Empty_Result.h"
#include "cloud/http/ServiceCall.h"

QString Album_RemovePhoto::apiPath() const
{
    return ServiceCall::url(QStringLiteral("/album/remove_photo"));
}

QByteArray Album_RemovePhoto::buildBody() const
{
    // One del_photo value covers the whole id list, so pictures to be kept in the cloud and
    // pictures to be deleted need separate requests.
    return ServiceCall::body({ { QStringLiteral("albumid"), albumId },
                               { QStringLiteral("del_photo"), delPhoto },
                               { QStringLiteral("fileid"), ServiceCall::idArray(fileIds) } });
}

HttpResultIfPtr Album_RemovePhoto::createResult(const QJsonValue &data) const
{
    return makeResult<Empty_Result>(data);
}
