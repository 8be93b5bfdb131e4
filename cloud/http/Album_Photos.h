#pragma once

#include "cloud/http/HttpReqGet.h"

#include <QString>

// Lists a page of the pictures of a cloud album.
class Album_Photos : public HttpReqGet
{
public:
    QString apiPath() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    qint64 albumId = 0;
    qint64 offset = 0;
    qint64 limit = 0;
};
