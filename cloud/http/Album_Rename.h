/*
 * Describes the rename request, whose id and new name must be set before buildBody runs.
 */
#pragma once

#include "cloud/http/HttpReqPost.h"

#include <QString>

// Renames a cloud album.
class Album_Rename : public HttpReqPost
{
public:
    QString apiPath() const override;
    QByteArray buildBody() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    qint64 albumId = 0;
    QString name;
};
