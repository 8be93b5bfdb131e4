/*
 * Reads the numeric state; data that is not an object leaves it 0, and valid is not set, so
 * callers go by the envelope.
 */
#include "cloud/http/DevicePhotos_BactchMove_Result.h"

#include <QJsonObject>

void DevicePhotos_BactchMove_Result::parseJson()
{
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    state = jsonToInt64(object.value(QLatin1String("state")));
}
