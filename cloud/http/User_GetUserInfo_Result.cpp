/*
 * Turns the reply's JSON object into typed members; for anything but an object it marks the result
 * invalid and leaves the other members as they were.
 */
#include "cloud/http/User_GetUserInfo_Result.h"

#include <QJsonObject>

void User_GetUserInfo_Result::parseJson()
{
    valid = json.isObject();
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    folder_id = jsonToInt64(object.value(QLatin1String("folder_id")));
    group_id = jsonToInt64(object.value(QLatin1String("group_id")));
    user_id = jsonToInt64(object.value(QLatin1String("user_id")));
    // A missing key or a value that is not a boolean counts as false.
    have_migrated = object.value(QLatin1String("have_migrated")).toBool(false);
    migrate_finished = object.value(QLatin1String("migrate_finished")).toBool(false);
}
