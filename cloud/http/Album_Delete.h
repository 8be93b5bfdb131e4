#pragma once

#include "cloud/http/HttpReqPost.h"

#include <QString>

// Deletes a cloud album; del_photo 1 also deletes its pictures from the cloud.
class Album_Delete : public HttpReqPost
{
public:
    QString apiPath() const override;
    QByteArray buildBody() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    qint64 albumId = 0;
    qint64 delPhoto = 0;
};
