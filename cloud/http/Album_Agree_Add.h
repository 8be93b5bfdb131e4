#pragma once

#include "cloud/http/HttpReqPost.h"

#include <QString>

// Records the user's consent to the album service agreement.
class Album_Agree_Add : public HttpReqPost
{
public:
    QString apiPath() const override;
    QByteArray buildBody() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    QString name;
    QString source;
    QString version;
};
