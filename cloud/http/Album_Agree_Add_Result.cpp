/*
 * Copies the recorded consent out of the reply's JSON object into plain fields.
 */
#include "cloud/http/Album_Agree_Add_Result.h"

#include <QJsonObject>

void Album_Agree_Add_Result::parseJson()
{
    // Data that isn't an object leaves the fields untouched; within an object, a missing text key
    // gives an empty string.
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    userid = jsonToInt64(object.value(QLatin1String("userid")));
    name = object.value(QLatin1String("name")).toString();
    source = object.value(QLatin1String("source")).toString();
    version = object.value(QLatin1String("version")).toString();
    ctime = jsonToInt64(object.value(QLatin1String("ctime")));
}
