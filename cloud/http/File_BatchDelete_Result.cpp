/*
 * Reads the id of the deletion task; valid only says that data was an object, so taskid can still
 * be empty.
 */
#include "cloud/http/File_BatchDelete_Result.h"

#include <QJsonObject>

void File_BatchDelete_Result::parseJson()
{
    valid = json.isObject();
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    taskid = object.value(QLatin1String("taskid")).toString();
}
