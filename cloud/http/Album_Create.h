/*
 * Describes the create request, whose name must be set before buildBody reads it.
 */
#pragma once

#include "cloud/http/HttpReqPost.h"

#include <QString>

// Creates a cloud album.
class Album_Create : public HttpReqPost
{
public:
    QString apiPath() const override;
    QByteArray buildBody() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    QString name;
};
