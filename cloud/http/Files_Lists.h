#pragma once

#include "cloud/http/HttpReqGet.h"

#include <QString>

// Lists a page of all the user's cloud pictures, or those of one device.
class Files_Lists : public HttpReqGet
{
public:
    QString apiPath() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    QString deviceId;
    qint64 offset = 0;
    qint64 limit = 0;
};
