#pragma once

#include "cloud/http/HttpReqPost.h"

#include <QString>
#include <vector>

// Starts the deletion of cloud files of a group; the answer names the task.
class File_BatchDelete : public HttpReqPost
{
public:
    QString apiPath() const override;
    QByteArray buildBody() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    std::vector<qint64> fileIds;
    qint64 groupId = 0;
};
