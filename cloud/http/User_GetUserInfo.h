#pragma once

#include "cloud/http/HttpReqGet.h"

#include <QString>

// Asks the user's ids in the cloud.
class User_GetUserInfo : public HttpReqGet
{
public:
    QString apiPath() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;
};
