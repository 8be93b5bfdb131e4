#pragma once

#include "cloud/http/HttpReqGet.h"

#include <QString>

// Asks how far a batch deletion has come.
class File_BatchDelete_Process : public HttpReqGet
{
public:
    QString apiPath() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    QString taskId;
    qint64 groupId = 0;
};
