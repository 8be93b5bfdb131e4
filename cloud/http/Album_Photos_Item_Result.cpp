/*
 * Reads one picture record of an album page, the element type of Album_Photos_Result.
 */
#include "cloud/http/Album_Photos_Item_Result.h"

#include <QJsonObject>

void Album_Photos_Item_Result::parseJson()
{
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    // Numbers go through jsonToInt64 into 64-bit fields, so a file size above 4 GB fits.
    albumid = jsonToInt64(object.value(QLatin1String("albumid")));
    fileid = jsonToInt64(object.value(QLatin1String("fileid")));
    fname = object.value(QLatin1String("fname")).toString();
    fsize = jsonToInt64(object.value(QLatin1String("fsize")));
    mtime = jsonToInt64(object.value(QLatin1String("mtime")));
    ctime = jsonToInt64(object.value(QLatin1String("ctime")));
}
