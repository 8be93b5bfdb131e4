#pragma once

#include "cloud/http/HttpReqGet.h"

#include <QString>

// Lists a page of the user's cloud albums.
class Album_Lists : public HttpReqGet
{
public:
    QString apiPath() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    qint64 offset = 0;
    qint64 limit = 0;
};
