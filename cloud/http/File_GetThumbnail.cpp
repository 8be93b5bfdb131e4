/*
 * Builds the query for the thumbnail addresses of several files in one call, and makes the result
 * that sorts the answer by file id.
 */
#include "cloud/http/File_GetThumbnail.h"

#include "cloud/http/File_GetThumbnail_Result.h"
#include "cloud/http/ServiceCall.h"

#include <QStringList>

QString File_GetThumbnail::apiPath() const
{
    // Ids 3 and 5 with maxEdge 256 give "file_ids=3&file_ids=5&max_edge=256" after the question
    // mark.
    QStringList parts;
    for (const qint64 id : fileIds)
        parts << QStringLiteral("%1=%2").arg(QStringLiteral("file_ids"),
                                             ServiceCall::queryValue(id));
    return QStringLiteral("%1?%2&%3=%4")
        .arg(ServiceCall::url(QStringLiteral("/files/thumbnail")), parts.join(QLatin1Char('&')),
             QStringLiteral("max_edge"), ServiceCall::queryValue(maxEdge));
}

HttpResultIfPtr File_GetThumbnail::createResult(const QJsonValue &data) const
{
    return makeResult<File_GetThumbnail_Result>(data);
}
