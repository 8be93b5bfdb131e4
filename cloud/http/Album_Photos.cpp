/*
 * Builds the GET for one page of an album's pictures.
 */
#include "cloud/http/Album_Photos.h"

#include "cloud/http/Album_Photos_Result.h"
#include "cloud/http/ServiceCall.h"

QString Album_Photos::apiPath() const
{
    // Names and values alternate after the address: %3 takes the album id, %5 the offset and %7
    // the limit, so a new parameter needs both a pair of places and a pair of arguments.
    return QStringLiteral("%1?%2=%3&%4=%5&%6=%7")
        .arg(ServiceCall::url(QStringLiteral("/album/photos")), QStringLiteral("albumid"),
             ServiceCall::queryValue(albumId), QStringLiteral("offset"),
             ServiceCall::queryValue(offset), QStringLiteral("limit"),
             ServiceCall::queryValue(limit));
}

HttpResultIfPtr Album_Photos::createResult(const QJsonValue &data) const
{
    return makeResult<Album_Photos_Result>(data);
}
