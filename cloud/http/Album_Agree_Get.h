#pragma once

#include "cloud/http/HttpReqGet.h"

#include <QString>

// Asks whether the user accepted the album service agreement of a version.
class Album_Agree_Get : public HttpReqGet
{
public:
    QString apiPath() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    QString version;
    // Whose consent the answer is: the user logged in at sending time; not sent.
    QString userId;
};
