/*
 * Reads the consent flag; without a JSON object it stays 0, which is not accepted.
 */
#include "cloud/http/Album_Agree_Get_Result.h"

#include <QJsonObject>

void Album_Agree_Get_Result::parseJson()
{
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    agree = jsonToInt64(object.value(QLatin1String("agree")));
}
