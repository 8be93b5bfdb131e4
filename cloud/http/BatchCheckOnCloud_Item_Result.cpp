/*
 * Reads the answer for one file, the element type of BatchCheckOnCloud_Result.
 */
#include "cloud/http/BatchCheckOnCloud_Item_Result.h"

#include <QJsonObject>

void BatchCheckOnCloud_Item_Result::parseJson()
{
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    // The verdict is kept as the service's text and not interpreted here.
    result = object.value(QLatin1String("result")).toString();
    fname = object.value(QLatin1String("fname")).toString();
    fsha = object.value(QLatin1String("fsha")).toString();
}
