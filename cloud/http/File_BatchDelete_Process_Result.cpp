/*
 * Reads the progress of a batch deletion; an object without the keys still counts as valid.
 */
#include "cloud/http/File_BatchDelete_Process_Result.h"

#include <QJsonObject>

void File_BatchDelete_Process_Result::parseJson()
{
    valid = json.isObject();
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    done = object.value(QLatin1String("done")).toBool(false);
    // toInt takes whole numbers only: 40 gives 40, while 40.5 or a text gives 0.
    progress = object.value(QLatin1String("progress")).toInt(0);
    result = object.value(QLatin1String("result")).toString();
}
