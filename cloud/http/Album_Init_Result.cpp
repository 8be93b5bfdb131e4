/*
 * Reads the state of the album space, which stays 0 without a JSON object.
 */
#include "cloud/http/Album_Init_Result.h"

#include <QJsonObject>

void Album_Init_Result::parseJson()
{
    if (!json.isObject())
        return;
    // Going through quint32 drops the high half: 4294967297 becomes 1.
    state = static_cast<int>(
        static_cast<quint32>(jsonToInt64(json.toObject().value(QLatin1String("state")))));
}
