/*
 * Builds the progress query for one deletion task and makes the result that reads it.
 */
#include "cloud/http/File_BatchDelete_Process.h"

#include "cloud/http/File_BatchDelete_Process_Result.h"
#include "cloud/http/ServiceCall.h"

QString File_BatchDelete_Process::apiPath() const
{
    // One arg call fills all places in a single pass, so a percent sign in an encoded task id is
    // not taken for a place marker.
    return QStringLiteral("%1?%2=%3&%4=%5")
        .arg(ServiceCall::url(QStringLiteral("/files/progress")), QStringLiteral("task_id"),
             ServiceCall::queryValue(taskId), QStringLiteral("group_id"),
             ServiceCall::queryValue(groupId));
}

HttpResultIfPtr File_BatchDelete_Process::createResult(const QJsonValue &data) const
{
    return makeResult<File_BatchDelete_Process_Result>(data);
}
