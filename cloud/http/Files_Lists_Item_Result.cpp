/*
 * Reads one picture record of a list page; data that is not an object leaves the fields at their
 * defaults.
 */
#include "cloud/http/Files_Lists_Item_Result.h"

#include <QJsonObject>

void Files_Lists_Item_Result::parseJson()
{
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    // The numbers must arrive as JSON numbers; a text such as "12" gives 0.
    fileid = jsonToInt64(object.value(QLatin1String("fileid")));
    ctime = jsonToInt64(object.value(QLatin1String("ctime")));
    mtime = jsonToInt64(object.value(QLatin1String("mtime")));
    fsize = jsonToInt64(object.value(QLatin1String("fsize")));
    fname = object.value(QLatin1String("fname")).toString();
}
