/*
 * Reads one album record of the list, the element type of Album_Lists_Result.
 */
#include "cloud/http/Album_Lists_Item_Result.h"

#include <QJsonObject>

void Album_Lists_Item_Result::parseJson()
{
    // A list element that isn't an object keeps its zeros and empty name.
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    albumid = jsonToInt64(object.value(QLatin1String("albumid")));
    fileid = jsonToInt64(object.value(QLatin1String("fileid")));
    filenum = jsonToInt64(object.value(QLatin1String("filenum")));
    name = object.value(QLatin1String("name")).toString();
}
