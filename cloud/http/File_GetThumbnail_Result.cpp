/*
 * Splits the answer into refused files and thumbnail addresses, both keyed by file id; either part
 * may be missing, which leaves its map empty.
 */
#include "cloud/http/File_GetThumbnail_Result.h"

#include <QJsonObject>

void File_GetThumbnail_Result::parseJson()
{
    valid = json.isObject();
    if (!valid)
        return;
    const QJsonObject object = json.toObject();
    // A JSON object keeps its keys in ascending text order.
    const QJsonObject failures = object.value(QLatin1String("failed")).toObject();
    for (auto it = failures.begin(); it != failures.end(); ++it) {
        // Indexing creates the entry, so a refused file is listed even when its reason is not an
        // object or has no texts.
        ThumbnailFailInfo &entry = failed[it.key().toLongLong(nullptr, 10)];
        const QJsonObject reason = it.value().toObject();
        if (reason.contains(QLatin1String("msg")))
            entry.msg = reason.value(QLatin1String("msg")).toString();
        if (reason.contains(QLatin1String("result")))
            entry.result = reason.value(QLatin1String("result")).toString();
    }
    const QJsonObject urls = object.value(QLatin1String("files_thumbnail_url")).toObject();
    // Keys with the same number share an entry and the later one wins: "07" sorts before "7", so
    // the value of "7" stays.
    for (auto it = urls.begin(); it != urls.end(); ++it)
        files_thumbnail_url[it.key().toLongLong(nullptr, 10)] = it.value().toString();
}
