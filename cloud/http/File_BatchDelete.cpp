/*
 * Builds the POST that starts deleting fileIds within groupId, and makes the result that receives
 * the task's id rather than the outcome of the deletion.
 */
#include "cloud/http/File_BatchDelete.h"

#include "cloud/http/File_BatchDelete_Result.h"
#include "cloud/http/ServiceCall.h"

QString File_BatchDelete::apiPath() const
{
    return ServiceCall::url(QStringLiteral("/files/batch_delete"));
}

QByteArray File_BatchDelete::buildBody() const
{
    return ServiceCall::body({ { QStringLiteral("file_ids"), ServiceCall::idArray(fileIds) },
                               { QStringLiteral("group_id"), groupId } });
}

HttpResultIfPtr File_BatchDelete::createResult(const QJsonValue &data) const
{
    return makeResult<File_BatchDelete_Result>(data);
}
